#pragma once
// A crowd that connects and then only holds: idle connections send nothing, slow-header ones
// send a few bytes of a request head every second and never finish it. Spread over the crowd's
// source addresses; notes when the service cuts one off.
#include <optional>
#include <string>
#include <vector>

#include "bench/transport/loop.hpp"

namespace cv_bench {

class Crowd {
 public:
  Crowd(Loop& loop, int port);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Starts connecting, a bounded number at a time so that the accept queue is not the test.
  void open(int idle, int slow);
  // Every connection is up or has failed.
  bool settled() const { return next_ == members_.size() && connecting_ == 0; }
  // One line: how many of each kind are up, failed, cut off.
  std::string describe() const;

  struct Tally {
    int up = 0, failed = 0, cut = 0;
    std::optional<double> first_cut_s;
  };
  Tally idle, slow;

 private:
  struct Member {
    int fd = -1;
    bool slow = false;
    bool up = false;
    std::size_t sent = 0;
  };
  void connect_next();
  void on_events(std::size_t index, std::uint32_t events);
  void cut(std::size_t index);
  void trickle();
  Tally& tally(const Member& m) { return m.slow ? slow : idle; }

  Loop& loop_;
  const int port_;
  const std::string head_;
  Clock::time_point began_;
  std::vector<Member> members_;
  std::size_t next_ = 0;
  int connecting_ = 0;
};

}  // namespace cv_bench
