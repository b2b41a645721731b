/*
 * Compresses a finished answer in place. A series of early returns leaves unsuitable answers
 * alone, and the body and its Content-Encoding header change together only once packing has
 * succeeded.
 */
#include "service/core/compression_hooks.hpp"

#include <algorithm>
#include <cstdio>

#include "service/core/decoded_request.hpp"

namespace cv::service {
namespace {

// Returns a pointer into the list, or null when the header is absent, so use it before the list is
// changed.
const std::string* header_of(const HeaderList& headers, std::string_view name) {
  auto found = std::find_if(headers.begin(), headers.end(),
                            [name](const auto& header) { return same_text_any_case(header.first, name); });
  return found == headers.end() ? nullptr : &found->second;
}

}  // namespace

void compress_answer(HttpAnswer& answer, std::string_view accept_encoding) {
  // A partial answer's bytes are a range of the identity body.
  if (answer.stream || answer.body.empty() || answer.status == 206) return;
  if (header_of(answer.headers, "Content-Encoding")) return;
  const std::string* content_type = header_of(answer.headers, "Content-Type");
  if (!worth_compressing(content_type ? *content_type : "", answer.body.size())) return;
  // Added even when this client gets the identity body, since a cache must know that another
  // client's answer may differ.
  if (!header_of(answer.headers, "Vary")) answer.headers.emplace_back("Vary", "Accept-Encoding");
  Coding coding = preferred_coding(accept_encoding);
  if (coding == Coding::identity) return;
  auto packed = compress(answer.body, coding);
  if (!packed) {
    // Failure is not fatal: the original body is still intact and goes out as it is.
    std::fprintf(stderr, "answer sent uncompressed: %s\n", packed.error().c_str());
    return;
  }
  answer.body = std::move(*packed);
  answer.headers.emplace_back("Content-Encoding", std::string(coding_name(coding)));
}

}  // namespace cv::service
