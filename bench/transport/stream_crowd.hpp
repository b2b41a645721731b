#pragma once
// Members holding their rooms' event streams, on a thread of their own with one loop: opens
// them a bounded number at a time, then notes when each change's frame arrives on each stream.
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench/transport/seed.hpp"
#include "bench/transport/stream_socket.hpp"

namespace cv_bench {

// The relic text a change sets; its frame shows which change it carries.
std::string change_marker(int seq);

class StreamCrowd {
 public:
  struct Held {
    int room = 0;
    int status = 0;                             // the stream's answer; 0 while none (or the connection failed)
    bool opened = false;                        // its opening state came
    bool ended = false;                         // the service ended it while held
    std::map<int, Clock::time_point> arrivals;  // by change number
  };

  // `first_source`: the crowd address index the first stream connects from.
  StreamCrowd(int port, const std::vector<SeededRoom>& rooms, std::vector<std::pair<int, int>> seats, int first_source);
  ~StreamCrowd();

  void start();
  // Stops the loop and joins the thread; the streams stay open until the crowd is destroyed.
  void stop();
  const std::vector<Held>& held() const { return held_; }  // after stop

  std::atomic<int> answered = 0, opened = 0, ended = 0;

 private:
  void open_next();

  const int port_;
  const std::vector<SeededRoom>& rooms_;
  const std::vector<std::pair<int, int>> seats_;  // (room, seat) of each stream
  const int first_source_;
  std::vector<Held> held_;
  std::vector<std::unique_ptr<StreamSocket>> sockets_;
  std::size_t next_ = 0;
  int opening_ = 0;
  std::atomic<bool> stopping_ = false;
  std::unique_ptr<Loop> loop_;
  std::thread thread_;
};

}  // namespace cv_bench
