#pragma once
// One run at one number of users against a fresh start of the service: every user holds its
// event stream and messages its friend every 10 s while health is probed from 127.0.0.1.
#include <chrono>
#include <optional>
#include <vector>

#include "bench/transport/phases.hpp"
#include "bench/user_streams/friend_pairs.hpp"

namespace cv_bench {

struct UserStreamFigures {
  int users = 0, open = 0, ended = 0;
  long sent = 0, refused = 0, expected = 0, lost = 0, repeated = 0;
  double delay_p50 = 0, delay_p99 = 0, delay_max = 0;  // ms, send -> frame on the friend's stream
  long rss_idle_mib = 0, rss_peak_mib = 0, threads_peak = 0;
  double health_p99 = 0, health_fresh_p99 = 0;  // ms, kept-alive and on a fresh connection
  int health_failures = 0;
};

// Prints its detail lines as it goes; nothing when the service did not start.
std::optional<UserStreamFigures> run_user_streams(const Bench& bench, const std::vector<BefriendedUser>& users,
                                                  int count, std::chrono::seconds holding);

}  // namespace cv_bench
