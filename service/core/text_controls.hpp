#pragma once
// Characters that change how text is drawn rather than what it says: C0 and C1 controls, and
// the marks that reorder right-to-left text (a name could show as another name). Text is UTF-8.
#include <string>
#include <string_view>

namespace cv::service {

// For names: whether any such character is present.
bool has_controls(std::string_view text);
// For messages: the text without them, line breaks kept ("\r\n" and "\r" become "\n").
std::string without_controls(std::string_view text);

// How many characters (code points) the UTF-8 text holds, as the pages count a length.
std::size_t characters_in(std::string_view text);

}  // namespace cv::service
