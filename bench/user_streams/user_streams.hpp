#pragma once
// Users each holding their own event stream ("/api/me/events") from a crowd address, on the
// caller's loop: notes when each round's friend message arrives on each stream.
#include <map>
#include <memory>
#include <vector>

#include "bench/transport/stream_socket.hpp"
#include "bench/user_streams/friend_pairs.hpp"

namespace cv_bench {

class UserStreams {
 public:
  struct Held {
    int status = 0;                             // the stream's answer; 0 while none (or the connection failed)
    bool ended = false;                         // the service ended it while held
    std::map<int, Clock::time_point> arrivals;  // by round of the friend's message
    int repeated = 0;                           // a round's frame that came again
  };

  // Opens the streams of the first `count` users at once.
  UserStreams(Loop& loop, int port, const std::vector<BefriendedUser>& users, int count);

  // Stops counting; the streams stay open until this is destroyed.
  void stop() { stopping_ = true; }

  const std::vector<Held>& held() const { return held_; }
  int answered = 0, opened = 0, ended = 0;

 private:
  std::vector<Held> held_;
  std::vector<std::unique_ptr<StreamSocket>> sockets_;
  bool stopping_ = false;
};

}  // namespace cv_bench
