#pragma once
// The labels of the shell's windows: how the shell finds a window, how grants name the
// windows they cover, and how a page knows where it runs. The pages' side names the same
// labels in web/shell/window_labels.ts; a web unit test keeps the two lists equal.
#include <string_view>

namespace cv::window_labels {

// The web application.
inline constexpr std::string_view main = "main";
// The notification pop-up.
inline constexpr std::string_view notify = "notify";
// The friends and conversation window.
inline constexpr std::string_view chat = "chat";
// The screen-snip overlay.
inline constexpr std::string_view snip = "snip";

}  // namespace cv::window_labels
