/*
 * Builds the tray's starting menu, the changing texts of its room and notifications items, and the
 * script that hands a room code to the page.
 */
#include "src/lib/tray_menu_model.hpp"

#include "src/common/json_quoted.hpp"

namespace cv {
namespace {
// Shared by the starting menu and the label functions, so an empty room code or a zero count
// brings back the original text.
constexpr std::string_view kRoomName = "当前房间";
constexpr std::string_view kNotifyName = "通知";
}  // namespace

std::vector<TrayMenuItem> tray_menu_items() {
  const auto item = [](std::string_view id, std::string_view text, bool enabled = true) {
    return TrayMenuItem{std::string(id), std::string(text), enabled};
  };
  return {
      item(tray_item::show, "显示主窗口"),  item(tray_item::room, kRoomName, false),
      item(tray_item::notify, kNotifyName), tray_separator(),
      item(tray_item::settings, "设置"),    tray_separator(),
      item(tray_item::quit, "退出"),
  };
}

std::string tray_room_label(const TrayRoom& room) {
  if (room.code.empty()) return std::string(kRoomName);
  if (!room.label.empty()) return room.label;
  // Code "42" without a label reads "当前房间 · 42".
  return std::string(kRoomName) + " · " + room.code;
}

std::string tray_badge_label(std::uint32_t count) {
  if (count == 0) return std::string(kNotifyName);
  return std::string(kNotifyName) + "（未读 " + std::to_string(count) + "）";
}

std::string tray_room_script(std::string_view code) {
  return "window.dispatchEvent(new CustomEvent('app://tray-room', { detail: " + json_quoted(code) + " }))";
}

}  // namespace cv
