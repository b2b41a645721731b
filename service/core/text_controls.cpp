#include "service/core/text_controls.hpp"

#include <algorithm>
#include <cstddef>

namespace cv::service {
namespace {

// The length of the control or direction mark that starts at `at`, or 0 when none does.
std::size_t control_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned first = byte(at);
  if (first < 0x20 || first == 0x7F) return 1;
  // U+0080-U+009F
  if (first == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) return 2;
  // U+061C, the Arabic letter mark
  if (first == 0xD8 && byte(at + 1) == 0x9C) return 2;
  if (first == 0xE2 && byte(at + 1) == 0x80) {
    const unsigned last = byte(at + 2);
    // U+200E, U+200F marks; U+202A-U+202E embeddings and overrides
    if (last == 0x8E || last == 0x8F || (last >= 0xAA && last <= 0xAE)) return 3;
  }
  // U+2066-U+2069 isolates
  if (first == 0xE2 && byte(at + 1) == 0x81 && byte(at + 2) >= 0xA6 && byte(at + 2) <= 0xA9) return 3;
  return 0;
}

}  // namespace

bool has_controls(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (control_at(text, at)) return true;
  }
  return false;
}

std::string without_controls(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t control = control_at(text, at);
    if (!control) {
      kept += text[at++];
      continue;
    }
    if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) kept += '\n';
    at += control;
  }
  return kept;
}

std::size_t characters_in(std::string_view text) {
  // Continuation bytes (10xxxxxx) do not start a character.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace cv::service
