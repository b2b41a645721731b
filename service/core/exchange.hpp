#pragma once
// One request and its answer as they cross between the transport and the service: the
// transport reads a request off its connection and writes the answer back; everything in
// between (`App::answer`) runs without a socket, so it can be driven in process as well.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/core/event_stream.hpp"

namespace cv::service {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the transport read it off the connection (head and whole body).
struct HttpRequest {
  std::string method;  // as sent: "GET", "POST", ...
  std::string target;  // the request-target as sent: path and query, still percent-encoded
  HeaderList headers;  // as sent, in order, names in any case
  std::string body;
  std::string client_address;  // e.g. "127.0.0.1"
};

// What the service answers; `stream` is set when the route opened an event stream (then the
// status/headers are those of the stream's head and the transport serves the stream).
struct HttpAnswer {
  int status = 200;
  HeaderList headers;
  std::string body;
  std::optional<EventStream> stream;
};

}  // namespace cv::service
