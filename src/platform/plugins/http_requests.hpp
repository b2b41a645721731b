#pragma once
// The HTTP plug-in's client: one session for the process with a persistent cookie jar,
// and the requests the pages have open, by number. Requests are created, sent and read
// separately so that a page can stream a body chunk by chunk. Main thread only; every
// callback runs on the main thread, exactly once.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/common/result.hpp"

namespace cv {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestSpec {
  std::string url;
  std::string method;
  HttpHeaders headers;
  std::optional<std::string> body;
  // Time allowed from sending until the response headers have arrived.
  std::optional<std::chrono::milliseconds> connect_timeout;
};

struct HttpHead {
  int status = 0;
  std::string status_text;
  std::string url;  // after redirects
  HttpHeaders headers;
  // The whole body, when it was asked for with the head and had already arrived.
  std::optional<std::vector<std::uint8_t>> body;
};

// Says whether a request may go to an address, or why not.
using HttpAdmission = std::function<status(const std::string& url)>;

inline constexpr std::size_t http_chunk_limit = 64 * 1024;

class HttpRequests {
 public:
  // `cookie_file` is the SQLite file of the cookie jar; its folder is created on demand.
  explicit HttpRequests(std::filesystem::path cookie_file);
  ~HttpRequests();
  HttpRequests(const HttpRequests&) = delete;
  HttpRequests& operator=(const HttpRequests&) = delete;

  // Checks the address (and later every address a redirect leads to) with `admit`; no
  // connection is made for a refused address. Answers the new request's number.
  result<std::uint64_t> create(const HttpRequestSpec& spec, HttpAdmission admit);
  // With `with_body`, a body of at most http_chunk_limit bytes comes in the head when it has
  // arrived with it, or when its stated length says it fits (the head then waits for it); the
  // request is then forgotten. Of any other body, what has arrived is kept for the first
  // read_body, so a stream's head is never held back.
  void send(std::uint64_t rid, bool with_body, std::function<void(result<HttpHead>)> done);
  // The next part of the body, at most http_chunk_limit bytes; empty at its end, after
  // which the request is forgotten.
  void read_body(std::uint64_t rid, std::function<void(result<std::vector<std::uint8_t>>)> done);
  // Stops the request (a pending send or read fails) and forgets it.
  void cancel(std::uint64_t rid);

  // Requests not yet finished, cancelled or failed.
  std::size_t open_count() const;

  struct Request;
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace cv
