#include "service/core/compression_hooks.hpp"

#include <cstdio>

namespace cv::service {
namespace {

// Where the client's Accept-Encoding waits while the library handles the request.
constexpr const char* held_accept_encoding = "X-Held-Accept-Encoding";

}  // namespace

// The request is the library's own non-const object, handed to its hooks as const only.
void hold_accept_encoding(const httplib::Request& req) {
  auto& headers = const_cast<httplib::Request&>(req).headers;
  std::string accepted;
  auto [first, last] = headers.equal_range("Accept-Encoding");
  for (auto it = first; it != last; ++it) accepted += (accepted.empty() ? "" : ",") + it->second;
  headers.erase("Accept-Encoding");
  headers.erase(held_accept_encoding);
  if (!accepted.empty()) headers.emplace(held_accept_encoding, accepted);
}

void compress_answer(const httplib::Request& req, httplib::Response& res) {
  // A partial answer's bytes are a range of the identity body.
  if (res.body.empty() || res.status == 206 || res.has_header("Content-Encoding")) return;
  if (!worth_compressing(res.get_header_value("Content-Type"), res.body.size())) return;
  res.set_header("Vary", "Accept-Encoding");
  Coding coding = preferred_coding(req.get_header_value(held_accept_encoding));
  if (coding == Coding::identity) return;
  auto packed = compress(res.body, coding);
  if (!packed) {
    std::fprintf(stderr, "answer sent uncompressed: %s\n", packed.error().c_str());
    return;
  }
  res.body = std::move(*packed);
  res.headers.erase("Content-Length");
  res.set_header("Content-Length", std::to_string(res.body.size()));
  res.set_header("Content-Encoding", std::string(coding_name(coding)));
}

Coding accepted_coding(const httplib::Request& req) {
  return preferred_coding(req.get_header_value(held_accept_encoding));
}

}  // namespace cv::service
