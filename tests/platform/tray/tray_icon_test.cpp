// The tray glue on a display without a status-notifier host (and without a session bus, as
// the test run sets it): it builds, its menu clicks reach the handler, and what the menu
// shows follows the model, "_" included.
#include "src/platform/tray/tray_icon.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/platform/tray/tray_icon_impl.hpp"
#include "tests/platform/scratch.hpp"

namespace cv {
namespace {

class TrayIconGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before gtk_init_check, which opens the display with the backends allowed by then.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    TrayIconOptions options;
    options.id = "test-tray";
    options.tooltip = "青梧工坊";
    options.icon_png = picture_;
    options.items = {{"open", "Open_window", true}, tray_separator(), {"later", "Later", false}};
    options.on_click = [this](const std::string& id) { clicked_.push_back(id); };
    auto built = TrayIcon::create(std::move(options));
    ASSERT_TRUE(built) << built.error();
    icon_ = std::move(*built);
  }

  // at() throws for an id that has no widget, so a wrong id fails the test instead of passing null
  // on to GTK.
  GtkWidget* item(const char* id) { return icon_->impl().items.at(id); }
  // gtk_label_get_text leaves out the underscores that mark mnemonics, so this is the text as the
  // user reads it: a label set as "Open__window" gives "Open_window", and one set as "Open_window"
  // would give "Openwindow".
  std::string shown_text(const char* id) { return gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item(id))))); }

  static std::string small_png() {
    cv::gobject_ptr<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16));
    gdk_pixbuf_fill(pixbuf.get(), 0x3366ccff);
    gchar* data = nullptr;
    gsize size = 0;
    // PNG data holds zero bytes, so the string is built with the size and not up to the first
    // zero. GdkPixbuf allocates the buffer, and `owned` releases it once the string has its copy.
    gdk_pixbuf_save_to_buffer(pixbuf.get(), &data, &size, "png", nullptr, nullptr);
    cv::gchar_ptr owned(data);
    return std::string(data, size);
  }

  // The order of these members matters: the folder must exist before the variable takes its path,
  // and both before SetUp builds the icon. Destruction runs the other way, so the icon goes while
  // its folder and the variable are still there.
  cv_test::TempDir runtime_;
  // The picture goes to the user's runtime folder: this test's own.
  cv_test::ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.path().string()};
  std::string picture_ = small_png();
  std::unique_ptr<TrayIcon> icon_;
  std::vector<std::string> clicked_;
};

TEST_F(TrayIconGlue, BuildsWithoutAHostAndShowsTheModel) {
  EXPECT_EQ(icon_->tooltip(), "青梧工坊");
  // The indicator is given a path, not pixels, so the test reads that file back and compares it
  // with the PNG byte for byte.
  const char* picture = app_indicator_get_icon(icon_->impl().indicator.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(std::filesystem::path(picture).parent_path(), runtime_.path());
  std::ifstream file(picture, std::ios::binary);
  std::ostringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), picture_);
  EXPECT_EQ(icon_->menu().items().size(), 3u);
  EXPECT_EQ(shown_text("open"), "Open_window");
  EXPECT_TRUE(gtk_widget_get_sensitive(item("open")));
  EXPECT_FALSE(gtk_widget_get_sensitive(item("later")));
  // The separator is checked by its position, between the two items. The caller owns the returned
  // list but not the widgets in it, so only the list is freed.
  GList* children = gtk_container_get_children(GTK_CONTAINER(icon_->impl().menu.get()));
  EXPECT_EQ(g_list_length(children), 3u);
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(g_list_nth_data(children, 1)));
  g_list_free(children);
}

TEST_F(TrayIconGlue, ChangesReachBothTheModelAndTheMenu) {
  // "later" starts disabled, so both of its changes show. The calls for "nothing", an id not in
  // the menu, must neither fail nor add an item.
  icon_->set_text("later", "room__A_B");
  icon_->set_enabled("later", true);
  icon_->set_text("nothing", "x");
  icon_->set_enabled("nothing", false);
  EXPECT_EQ(icon_->menu().find("later")->text, "room__A_B");
  EXPECT_TRUE(icon_->menu().find("later")->enabled);
  EXPECT_EQ(shown_text("later"), "room__A_B");
  EXPECT_TRUE(gtk_widget_get_sensitive(item("later")));
  EXPECT_EQ(icon_->menu().find("nothing"), nullptr);
}

TEST_F(TrayIconGlue, ChosenItemsReachTheHandlerByTheirIds) {
  // Activating emits the signal directly, without a main loop and whether or not the item is
  // enabled, so "later" arrives too although it was built disabled.
  gtk_menu_item_activate(GTK_MENU_ITEM(item("open")));
  gtk_menu_item_activate(GTK_MENU_ITEM(item("later")));
  EXPECT_EQ(clicked_, (std::vector<std::string>{"open", "later"}));
}

// GTK takes a single underscore in a menu label as a mnemonic mark and a double one as a plain
// underscore, so each is doubled: the three in "a_b__c" become six.
TEST(TrayMenuLabel, EveryUnderscoreReadsAsItself) {
  const struct {
    std::string_view text, label;
  } cases[] = {{"", ""}, {"plain", "plain"}, {"_", "__"}, {"a_b__c", "a__b____c"}, {"房间_1", "房间__1"}};
  for (const auto& c : cases) EXPECT_EQ(literal_menu_label(c.text), c.label) << c.text;
}

}  // namespace
}  // namespace cv
