/*
 * Builds the target and the text of a page's log record. The message is escaped byte by byte and
 * measured after escaping, so the limit holds for what is written.
 */
#include "src/platform/plugins/page_log.hpp"

#include <cstdio>

#include "src/platform/commands/url_pattern.hpp"

namespace cv {
namespace {

std::string escaped(char c) {
  if (c == '\n') return "\\n";
  if (c == '\r') return "\\r";
  const auto byte = static_cast<unsigned char>(c);
  // The cast to unsigned matters: bytes of multi-byte characters would be negative where char is
  // signed, and would count as control characters.
  if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
  }
  return std::string(1, c);
}

bool continues_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string page_log_target(std::string_view frame_url) {
  const auto url = parse_url(frame_url);
  if (!url || url->path.empty()) return "webview";
  return "webview:" + url->path;
}

std::string page_log_message(std::string_view message) {
  std::string line;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const std::string piece = escaped(message[i]);
    if (line.size() + piece.size() > page_log_message_limit) {
      // Never leave half a character behind: the log stays valid UTF-8 if the page's was.
      std::size_t end = line.size();
      // With 16383 bytes kept, the first byte of a two-byte character still fits and the second
      // does not; both go, leaving 16383.
      if (continues_character(message[i])) {
        while (end > 0 && continues_character(line[end - 1])) --end;
        if (end > 0) --end;
      }
      line.resize(end);
      return line + " [cut]";
    }
    line += piece;
  }
  return line;
}

}  // namespace cv
