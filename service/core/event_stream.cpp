/*
 * Builds the text pieces of an event stream, each closed by the blank line that ends a block.
 */
#include "service/core/event_stream.hpp"

namespace cv::service {

std::string frame_text(const Frame& frame) {
  std::string out = "event: " + frame.event + "\n";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = frame.data.find('\n', start);
    // On the last line `end` is npos and substr clamps the length; empty data still gives one
    // "data: " line.
    out += "data: " + frame.data.substr(start, end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out + "\n";
}

std::string retry_text() {
  return "retry: " + std::to_string(stream_retry_ms) + "\n\n";
}

std::string keep_alive_text() {
  return ": keep-alive\n\n";
}

}  // namespace cv::service
