#pragma once
// The tray menu as plain data: what the user would read, item by item. The indicator glue
// mirrors it into a real menu, so tests read the menu here without a desktop.
#include <string>
#include <string_view>
#include <vector>

namespace cv {

struct TrayMenuItem {
  std::string id;  // empty for a separator
  std::string text;
  bool enabled = true;

  bool is_separator() const { return id.empty(); }
  bool operator==(const TrayMenuItem&) const = default;
};

inline TrayMenuItem tray_separator() {
  return {};
}

class TrayMenu {
 public:
  explicit TrayMenu(std::vector<TrayMenuItem> items) : items_(std::move(items)) {}

  const std::vector<TrayMenuItem>& items() const { return items_; }
  const TrayMenuItem* find(std::string_view id) const;
  // Both answer false, changing nothing, when no item has the id.
  bool set_text(std::string_view id, std::string text);
  bool set_enabled(std::string_view id, bool enabled);

 private:
  TrayMenuItem* find_item(std::string_view id);
  std::vector<TrayMenuItem> items_;
};

// A menu label that reads exactly as `text`: menus, and the menus a desktop draws for the
// indicator, take "_" as a mnemonic mark, so each one is doubled and read as one.
std::string literal_menu_label(std::string_view text);

}  // namespace cv
