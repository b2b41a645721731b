/*
 * Splits a raw request into a decoded path and ordered query pairs, then answers lookups by name.
 * Path and query are decoded once, up front, while header lookups scan the original request's list
 * on each call. Query names must match exactly; header names match in any case.
 */
#include "service/core/decoded_request.hpp"

#include <microhttpd.h>

#include <algorithm>
#include <cctype>

namespace cv::service {
namespace {

// %XX sequences decoded once; a malformed one stays as it was sent. In a query, "+" is a space.
std::string percent_decoded(std::string_view text, bool plus_is_space) {
  std::string out(text);
  // Must come before unescaping, so that an encoded plus (%2B) stays "+" while a literal one
  // becomes a space.
  if (plus_is_space) std::replace(out.begin(), out.end(), '+', ' ');
  // Unescaping shortens the text in place and returns its new length; the resize cuts off the
  // leftover tail.
  out.resize(MHD_http_unescape(out.data()));
  return out;
}

std::vector<std::pair<std::string, std::string>> query_pairs(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!query.empty()) {
    std::string_view item = query.substr(0, query.find('&'));
    // The last item has no "&" after it, so the min keeps the removal within the view.
    query.remove_prefix(std::min(query.size(), item.size() + 1));
    if (item.empty()) continue;
    std::size_t equals = item.find('=');
    std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    // Split first and decoded after, so encoded separators stay data: "a=1%262&b" gives ("a",
    // "1&2") and ("b", "").
    pairs.emplace_back(percent_decoded(item.substr(0, equals), true), percent_decoded(value, true));
  }
  return pairs;
}

}  // namespace

bool same_text_any_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<DecodedRequest> DecodedRequest::decode(const HttpRequest& request) {
  std::string_view target = request.target;
  if (!target.starts_with('/')) return std::nullopt;
  // Searched for in the still-encoded target: "/a%3Fb?x=1" has the path "/a?b" and the query
  // "x=1".
  std::size_t question = target.find('?');
  std::string_view path = target.substr(0, question);
  std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  return DecodedRequest(request, percent_decoded(path, false), query_pairs(query));
}

std::optional<std::string> DecodedRequest::query(std::string_view name) const {
  for (const auto& [key, value] : query_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::string DecodedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : request_->headers) {
    if (same_text_any_case(key, name)) return value;
  }
  return {};
}

std::size_t DecodedRequest::header_count(std::string_view name) const {
  return std::count_if(request_->headers.begin(), request_->headers.end(),
                       [name](const auto& header) { return same_text_any_case(header.first, name); });
}

std::string DecodedRequest::header_list(std::string_view name) const {
  std::string joined;
  for (const auto& [key, value] : request_->headers) {
    // Leading empty values add no comma: "", "a", "b" gives "a,b".
    if (same_text_any_case(key, name)) joined += (joined.empty() ? "" : ",") + value;
  }
  return joined;
}

}  // namespace cv::service
