/*
 * Implements the request accessors that need a bounds check or header parsing.
 */
#include "service/core/call.hpp"

#include "service/core/compression.hpp"

namespace cv::service {

std::string Call::param(std::size_t n) const {
  // An index past the last group gives an empty string, not an out-of-range read.
  return n < groups_.size() ? groups_[n] : "";
}

std::optional<std::string> Call::session_token() const {
  return cv::service::session_token(req_.header("Cookie"));
}

Coding Call::accepted_coding() const {
  return preferred_coding(req_.header_list("Accept-Encoding"));
}

}  // namespace cv::service
