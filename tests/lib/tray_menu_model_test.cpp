// What the tray shows: its menu at start, and the room and unread labels.
#include "src/lib/tray_menu_model.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

// The two empty braces are the separators, which are default-made items. Of the named items only
// the room starts disabled.
TEST(TrayMenuModel, FiveItemsAndTwoSeparatorsInOrder) {
  const std::vector<TrayMenuItem> expected{
      {"show", "显示主窗口", true}, {"room", "当前房间", false},
      {"notify", "通知", true},     {},
      {"settings", "设置", true},   {},
      {"quit", "退出", true},
  };
  EXPECT_EQ(tray_menu_items(), expected);
}

// The code decides whether there is a room: without one the label is ignored and the plain text
// stays. With a code, a label is shown alone, and the code appears only when the label is empty.
TEST(TrayMenuModel, RoomLabel) {
  const struct {
    TrayRoom room;
    std::string_view expected;
  } cases[] = {
      {{"", "ABC123"}, "当前房间 · ABC123"}, {{"三号房 · 火卫二", "ABC123"}, "三号房 · 火卫二"},
      {{"三号房", ""}, "当前房间"},          {{"", ""}, "当前房间"},
      {{"my_room", "A_B"}, "my_room"},
  };
  for (const auto& c : cases) EXPECT_EQ(tray_room_label(c.room), c.expected) << c.room.label << "|" << c.room.code;
}

// Zero drops the count altogether. The largest value must print as unsigned, not as -1.
TEST(TrayMenuModel, BadgeLabel) {
  const struct {
    std::uint32_t count;
    std::string_view expected;
  } cases[] = {
      {0, "通知"},
      {1, "通知（未读 1）"},
      {12, "通知（未读 12）"},
      {4294967295u, "通知（未读 4294967295）"},
  };
  for (const auto& c : cases) EXPECT_EQ(tray_badge_label(c.count), c.expected) << c.count;
}

}  // namespace
}  // namespace cv
