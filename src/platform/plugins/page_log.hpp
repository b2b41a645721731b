#pragma once
// What a page may put into the shell's log: one line per record, of bounded length, under
// the target of the frame that sent it. A page chooses neither line breaks nor target, so
// it cannot forge records of the shell or of another page.
#include <cstddef>
#include <string>
#include <string_view>

namespace cv {

inline constexpr std::size_t page_log_message_limit = 16 * 1024;

// "webview:<path of the sending frame>", or "webview" for a URL without a path.
std::string page_log_target(std::string_view frame_url);

// The message on one line: CR and LF become the two characters "\r" and "\n", other control
// characters but tab "\xNN". Beyond page_log_message_limit bytes the rest is cut, at a
// character boundary, and " [cut]" marks it.
std::string page_log_message(std::string_view message);

}  // namespace cv
