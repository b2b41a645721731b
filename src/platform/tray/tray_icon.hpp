#pragma once
// An icon in the desktop's status area with a menu, over the status-notifier protocol.
// Where no status-notifier host runs (a bare X server, a desktop without the extension)
// the icon is built all the same and simply not seen; its menu model still answers.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/result.hpp"
#include "src/platform/tray/tray_menu.hpp"

namespace cv {

struct TrayIconOptions {
  std::string id;
  std::string tooltip;
  std::optional<std::string> icon_png;  // none: an icon without a picture
  std::vector<TrayMenuItem> items;
  // Called on the main thread with the id of the chosen menu item.
  std::function<void(const std::string& id)> on_click;
};

class TrayIcon {
 public:
  static result<std::unique_ptr<TrayIcon>> create(TrayIconOptions options);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Fire-and-forget: an unknown id changes nothing.
  void set_text(std::string_view id, std::string text);
  void set_enabled(std::string_view id, bool enabled);

  const TrayMenu& menu() const;
  const std::string& tooltip() const;

  struct Impl;
  explicit TrayIcon(std::unique_ptr<Impl> impl);
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv
