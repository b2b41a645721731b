/*
 * Looks up and edits menu items by id, and escapes labels for menus. Both setters go through the
 * same lookup, so they agree on what counts as unknown.
 */
#include "src/platform/tray/tray_menu.hpp"

#include <algorithm>
#include <utility>

namespace cv {

const TrayMenuItem* TrayMenu::find(std::string_view id) const {
  // Separators have empty ids, so an empty id would otherwise match the first of them.
  if (id.empty()) return nullptr;
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const TrayMenuItem& item) { return item.id == id; });
  return it == items_.end() ? nullptr : &*it;
}

TrayMenuItem* TrayMenu::find_item(std::string_view id) {
  // The cast is valid because this non-const method owns the items as non-const.
  return const_cast<TrayMenuItem*>(std::as_const(*this).find(id));
}

bool TrayMenu::set_text(std::string_view id, std::string text) {
  TrayMenuItem* item = find_item(id);
  if (item) item->text = std::move(text);
  return item != nullptr;
}

bool TrayMenu::set_enabled(std::string_view id, bool enabled) {
  TrayMenuItem* item = find_item(id);
  if (item) item->enabled = enabled;
  return item != nullptr;
}

std::string literal_menu_label(std::string_view text) {
  std::string label;
  label.reserve(text.size());
  for (const char c : text) {
    // "a_b" becomes "a__b".
    if (c == '_') label += '_';
    label += c;
  }
  return label;
}

}  // namespace cv
