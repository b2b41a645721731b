#pragma once
// A window shows document after document, and the next one may be an outside site, so
// what a page sets up (listeners, open requests) belongs to the document that made it.
#include <compare>
#include <string>
#include <string_view>

namespace cv {

// One document of one window: the window's label and the id its bridge drew at start.
struct DocumentKey {
  std::string label;
  std::string document;
  auto operator<=>(const DocumentKey&) const = default;
};

// The bridge's document ids are 128 random bits written as 32 lowercase hex digits.
bool is_document_id(std::string_view text);

}  // namespace cv
