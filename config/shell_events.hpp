#pragma once
// The events the shell sends to its pages. The pages' side names the same events with their
// payloads in web/shell/bridge/events.ts; a web unit test keeps the two lists equal.
#include <string_view>

namespace cv::shell_events {

// Payload true: the main window gained the focus.
inline constexpr std::string_view win_focus = "app://win-focus";
// Payload null: the user quits; the main page answers with wf_quit.
inline constexpr std::string_view before_quit = "app://before-quit";
// Payload: the four texts of a notification card.
inline constexpr std::string_view notif_card = "app://notif-card";
// Payload: the clicked card's link, unchanged.
inline constexpr std::string_view notif_nav = "app://notif-nav";
// Payload {fid, view}: the chat window shows another conversation or view.
inline constexpr std::string_view chat_switch = "chat-switch";
// Payload: whether the game's window has the focus.
inline constexpr std::string_view ingame_changed = "ingame-changed";

}  // namespace cv::shell_events
