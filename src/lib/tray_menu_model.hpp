#pragma once
// What the tray shows and asks of the main page, as plain data: its menu, the room and
// unread labels, and the scripts its items run in the main page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/lib/command_args.hpp"
#include "src/platform/tray/tray_menu.hpp"

namespace cv::tray_item {
inline constexpr std::string_view show = "show";
inline constexpr std::string_view room = "room";
inline constexpr std::string_view notify = "notify";
inline constexpr std::string_view settings = "settings";
inline constexpr std::string_view quit = "quit";
}  // namespace cv::tray_item

namespace cv {

// The menu as the tray starts with it: five items and two separators.
std::vector<TrayMenuItem> tray_menu_items();

// The room item: the room's label, else its code after the item's name; no code, no room.
std::string tray_room_label(const TrayRoom& room);
// The notifications item, with the unread count when there is one.
std::string tray_badge_label(std::uint32_t count);

// DOM events the main page listens for. The room code travels as a JSON string, so any
// character of it reaches the page's event unchanged.
std::string tray_room_script(std::string_view code);
inline constexpr std::string_view open_notifications_script =
    "window.dispatchEvent(new CustomEvent('app://open-notifications'))";
inline constexpr std::string_view open_settings_script = "window.dispatchEvent(new CustomEvent('app://open-settings'))";

}  // namespace cv
