#pragma once
// Internal state of the tray icon; GTK and the indicator library appear only behind here.
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <map>

#include "src/platform/handles.hpp"
#include "src/platform/tray/tray_icon.hpp"

namespace cv {

struct TrayIcon::Impl {
  TrayMenu model{{}};
  std::string tooltip;
  std::function<void(const std::string&)> on_click;
  gobject_ptr<GtkWidget> menu;                           // our reference; the indicator holds its own
  std::map<std::string, GtkWidget*, std::less<>> items;  // owned by `menu`
  gobject_ptr<GDBusConnection> session_bus;              // null where there is no session bus
  gobject_ptr<AppIndicator> indicator;

  ~Impl() {
    indicator.reset();
    if (menu) gtk_widget_destroy(menu.get());
  }
};

}  // namespace cv
