#include "service/core/call.hpp"

#include <httplib.h>

#include "service/core/compression_hooks.hpp"

namespace cv::service {

std::string Call::param(std::size_t n) const {
  return n < req_.matches.size() ? req_.matches[n].str() : "";
}

std::optional<std::string> Call::query(std::string_view name) const {
  std::string key(name);
  if (!req_.has_param(key)) return std::nullopt;
  return req_.get_param_value(key);
}

std::string Call::header(std::string_view name) const {
  return req_.get_header_value(std::string(name));
}

const std::string& Call::body() const {
  return req_.body;
}

std::string Call::client_address() const {
  return req_.remote_addr;
}

std::optional<std::string> Call::session_token() const {
  return cv::service::session_token(req_.get_header_value("Cookie"));
}

Coding Call::accepted_coding() const {
  return cv::service::accepted_coding(req_);
}

}  // namespace cv::service
