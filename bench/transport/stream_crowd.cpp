/*
 * Opens many event streams from one loop thread and records when each numbered change reaches each
 * of them. Every answered stream opens the next one, until the list of seats is used up. The
 * atomic counters can be read while the thread runs, but the per-stream records only after stop().
 */
#include "bench/transport/stream_crowd.hpp"

#include <cstdlib>

namespace cv_bench {
namespace {

constexpr int opening_at_once = 128;
const std::string marker_prefix = "古纪 S";

}  // namespace

std::string change_marker(int seq) {
  return marker_prefix + std::to_string(seq);
}

StreamCrowd::StreamCrowd(int port, const std::vector<SeededRoom>& rooms, std::vector<std::pair<int, int>> seats,
                         int first_source)
    : port_(port), rooms_(rooms), seats_(std::move(seats)), first_source_(first_source), held_(seats_.size()) {}

// The thread must end before its sockets go, and the sockets before the loop, since their
// destructors call into it. Member order alone would destroy the loop first.
StreamCrowd::~StreamCrowd() {
  stop();
  sockets_.clear();
}

void StreamCrowd::start() {
  loop_ = std::make_unique<Loop>();
  sockets_.resize(seats_.size());
  thread_ = std::thread([this] {
    for (int i = 0; i < opening_at_once; ++i) open_next();
    loop_->run_until(Clock::time_point::max(), [this] { return stopping_.load(); });
  });
}

void StreamCrowd::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void StreamCrowd::open_next() {
  if (next_ >= seats_.size()) return;
  std::size_t index = next_++;
  auto [room, seat] = seats_[index];
  // held_ gets its full size in the constructor and never grows, so the handlers may keep this
  // reference.
  Held& held = held_[index];
  held.room = room;
  const SeededRoom& seeded = rooms_[static_cast<std::size_t>(room)];
  StreamSocket::Handlers handlers{
      .on_status =
          [this, &held](int status) {
            held.status = status;
            ++answered;
            // A failed connection reports status 0 and lands here too, so failures do not use up
            // the opening slots.
            open_next();
          },
      .on_frame =
          [this, &held](const cv_test::SseFrame& frame) {
            if (frame.event != "state") return;
            if (!held.opened) {
              held.opened = true;
              ++opened;
            }
            auto at = frame.data.find(marker_prefix);
            if (at == std::string::npos) return;
            int seq = std::atoi(frame.data.c_str() + at + marker_prefix.size());
            // atoi stops at the first non-digit, and emplace keeps the first arrival when a later
            // state frame repeats the same marker.
            held.arrivals.emplace(seq, Clock::now());
          },
      .on_end =
          [this, &held] {
            if (held.status != 200 || stopping_) return;
            held.ended = true;
            ++ended;
          },
  };
  sockets_[index] = std::make_unique<StreamSocket>(
      *loop_, port_, first_source_ + static_cast<int>(index), "/api/team/rooms/" + seeded.code + "/events",
      seeded.members[static_cast<std::size_t>(seat)].session, std::move(handlers));
}

}  // namespace cv_bench
