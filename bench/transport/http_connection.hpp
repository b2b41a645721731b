#pragma once
// One client connection on a loop that sends requests one after another (keep-alive) and
// reads each answer: status, and a body by length, by chunks or up to the close.
#include <functional>
#include <memory>
#include <string>

#include "bench/transport/loop.hpp"

namespace cv_bench {

// Status 0: no answer (the connection failed or closed first, or the wait ran out).
struct Answer {
  int status = 0;
  std::string body;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  using Done = std::function<void(const Answer&)>;

  // From 127.0.0.1 when source is negative, else from the crowd's address `source`.
  static std::shared_ptr<HttpConnection> make(Loop& loop, int port, int source = -1);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // Connects first when not connected; `done` runs once. One request at a time.
  void request(std::string text, Clock::duration wait, Done done);
  bool busy() const { return done_ != nullptr; }

 private:
  void close();
  HttpConnection(Loop& loop, int port, int source) : loop_(loop), port_(port), source_(source) {}
  void on_events(std::uint32_t events);
  void flush();
  void read_available();
  // True when the buffer holds a whole answer (then in `answer_`).
  bool parse(bool closed);
  void finish(Answer answer);

  Loop& loop_;
  const int port_;
  const int source_;
  int fd_ = -1;
  bool connecting_ = false;
  std::string out_;
  std::string in_;
  Answer answer_;
  Done done_;
  unsigned serial_ = 0;
};

// "GET <path> HTTP/1.1" to the service's loopback port, with the extra header lines (each
// ending in CRLF).
std::string get_request(int port, const std::string& path, const std::string& extra = "");
// A JSON POST, as the pages send it.
std::string post_json(int port, const std::string& path, const std::string& body, const std::string& extra = "");

}  // namespace cv_bench
