/*
 * Accepts a document id only at its exact length and in lowercase hex, so uppercase digits are
 * refused.
 */
#include "src/platform/commands/page_document.hpp"

#include <algorithm>

namespace cv {

bool is_document_id(std::string_view text) {
  constexpr std::size_t kHexDigits = 32;
  return text.size() == kHexDigits &&
         std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace cv
