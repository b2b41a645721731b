// The tray's state through its commands, on a display without a status-notifier host: the
// menu the user would read follows set_tray_room and set_tray_badge.
#include "src/lib/tray.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include "src/lib/tray_menu_model.hpp"
#include "tests/platform/scratch.hpp"

namespace cv {
namespace {

// The menu is reached through free functions and not through the fixture, so a tray left over from
// one test would be seen by the next. TearDown drops it while shell_ is still alive, because
// members are destroyed only afterwards.
class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    // GDK picks its backend while it initialises, so the restriction has to come before
    // gtk_init_check.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  }
  void TearDown() override { drop_tray(); }

  // Needs a created tray and an id the menu has, since both results are dereferenced unchecked.
  static TrayMenuItem item(std::string_view id) { return *tray_menu()->find(id); }

  cv_test::TempDir runtime_;
  // Declared after runtime_, whose path it reads. Destruction runs the other way round, so the
  // variable is restored before the directory goes.
  cv_test::ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.path().string()};
  Shell shell_;
};

// Values sent too early are not kept for later: the menu created afterwards has its starting
// items, without ABC123 or the count 3.
TEST_F(Tray, CommandsBeforeTheMenuExistsChangeNothingAndSucceed) {
  EXPECT_TRUE(set_tray_room(shell_, {"", "ABC123"}));
  EXPECT_TRUE(set_tray_badge(shell_, 3));
  EXPECT_FALSE(tray_menu());
  ASSERT_TRUE(create_tray(shell_));
  EXPECT_EQ(tray_menu()->items(), tray_menu_items());
}

// The steps share one tray, so each must fully replace the one before. Going from a room with a
// code to one without must also disable the item again.
TEST_F(Tray, RoomItemFollowsTheStoredRoom) {
  ASSERT_TRUE(create_tray(shell_));
  const struct {
    TrayRoom room;
    std::string_view text;
    bool enabled;
  } steps[] = {
      {{"", "ABC123"}, "当前房间 · ABC123", true},
      {{"三号房", "ABC123"}, "三号房", true},
      {{"三号房", ""}, "当前房间", false},
      {{"my_room", "A_B"}, "my_room", true},
      {{"", ""}, "当前房间", false},
  };
  for (const auto& step : steps) {
    EXPECT_TRUE(set_tray_room(shell_, step.room));
    EXPECT_EQ(item(tray_item::room), (TrayMenuItem{"room", std::string(step.text), step.enabled}))
        << step.room.label << "|" << step.room.code;
  }
}

TEST_F(Tray, NotifyItemFollowsTheBadge) {
  ASSERT_TRUE(create_tray(shell_));
  // 0 follows 12 to show that an old count is removed from the text.
  for (const std::uint32_t count : {12u, 0u, 4294967295u}) {
    EXPECT_TRUE(set_tray_badge(shell_, count));
    EXPECT_EQ(item(tray_item::notify), (TrayMenuItem{"notify", tray_badge_label(count), true})) << count;
  }
}

TEST_F(Tray, DroppedWithTheShell) {
  ASSERT_TRUE(create_tray(shell_));
  drop_tray();
  EXPECT_FALSE(tray_menu());
  EXPECT_TRUE(set_tray_room(shell_, {"", "ABC123"}));
}

}  // namespace
}  // namespace cv
