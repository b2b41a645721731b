#pragma once
// A request with its target taken apart: the path percent-decoded once, the query as decoded
// pairs in order, and its headers found by name in any case. It refers to the request it was
// made from, which must outlive it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/core/exchange.hpp"

namespace cv::service {

class DecodedRequest {
 public:
  // Nothing when the target is not a path ("*", an absolute URL, empty).
  static std::optional<DecodedRequest> decode(const HttpRequest& request);

  const std::string& method() const { return request_->method; }
  const std::string& path() const { return path_; }
  // The first value of the query parameter; "a" alone has the empty value.
  std::optional<std::string> query(std::string_view name) const;
  // The first value of the header, empty when absent.
  std::string header(std::string_view name) const;
  std::size_t header_count(std::string_view name) const;
  bool has_header(std::string_view name) const { return header_count(name) > 0; }
  // Every value of the header, joined with commas, as HTTP allows for list headers.
  std::string header_list(std::string_view name) const;
  const std::string& body() const { return request_->body; }
  const std::string& client_address() const { return request_->client_address; }

 private:
  DecodedRequest(const HttpRequest& request, std::string path, std::vector<std::pair<std::string, std::string>> query)
      : request_(&request), path_(std::move(path)), query_(std::move(query)) {}

  const HttpRequest* request_;
  std::string path_;
  std::vector<std::pair<std::string, std::string>> query_;
};

// Whether two texts are the same in any case (ASCII), as header names compare.
bool same_text_any_case(std::string_view a, std::string_view b);

}  // namespace cv::service
