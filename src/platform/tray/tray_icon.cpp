// Builds the tray icon: a GTK menu mirroring the model, handed to an application
// indicator, which exports it to a status-notifier host or, without one, falls back by itself.
#include "src/platform/tray/tray_icon_impl.hpp"

#include <filesystem>

#include "src/platform/log.hpp"
#include "src/platform/signals.hpp"

namespace cv {
namespace {

// The indicator takes its picture from a file. The user's runtime folder is private and
// emptied at logout; the name is the program's and the icon's, so two programs never meet.
std::optional<std::string> write_icon_file(const std::string& id, const std::string& png) {
  const char* program = g_get_prgname();
  const auto file =
      std::filesystem::path(g_get_user_runtime_dir()) / (std::string(program ? program : "shell") + "-" + id + ".png");
  GError* raw = nullptr;
  const bool written = g_file_set_contents(file.c_str(), png.data(), static_cast<gssize>(png.size()), &raw);
  const gerror_ptr error(raw);
  if (!written) {
    log().write("tray", LogLevel::warn, std::string("the tray picture cannot be written: ") + error->message);
    return std::nullopt;
  }
  return file.string();
}

// The indicator asks for its session bus connection and for the desktop's tray watcher at
// once, and builds its link to the watcher with whatever connection it holds when the watcher's
// answer comes: should that answer come first, it never registers. With the connection made
// here beforehand, its own answer needs no round trip to the bus and comes first. Without a
// session bus the indicator falls back by itself.
gobject_ptr<GDBusConnection> connect_session_bus() {
  return gobject_ptr<GDBusConnection>(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
}

GtkWidget* make_item(TrayIcon::Impl& tray, const TrayMenuItem& entry) {
  if (entry.is_separator()) return gtk_separator_menu_item_new();
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(literal_menu_label(entry.text).c_str());
  gtk_widget_set_sensitive(item, entry.enabled);
  connect_signal(item, "activate", [&tray, id = entry.id](GtkMenuItem*) {
    if (tray.on_click) tray.on_click(id);
  });
  tray.items.emplace(entry.id, item);
  return item;
}

}  // namespace

TrayIcon::TrayIcon(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TrayIcon::~TrayIcon() = default;

result<std::unique_ptr<TrayIcon>> TrayIcon::create(TrayIconOptions options) {
  auto impl = std::make_unique<Impl>();
  impl->model = TrayMenu(options.items);
  impl->tooltip = options.tooltip;
  impl->on_click = std::move(options.on_click);
  GtkWidget* menu = gtk_menu_new();
  if (!menu) return fail("the tray menu cannot be built");
  impl->menu.reset(GTK_WIDGET(g_object_ref_sink(menu)));
  for (const auto& entry : options.items) {
    GtkWidget* item = make_item(*impl, entry);
    if (!item) return fail("the tray menu item " + entry.id + " cannot be built");
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  const auto picture = options.icon_png ? write_icon_file(options.id, *options.icon_png) : std::nullopt;
  impl->session_bus = connect_session_bus();
  impl->indicator.reset(
      app_indicator_new(options.id.c_str(), picture.value_or("").c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS));
  if (!impl->indicator) return fail("the tray icon cannot be built");
  app_indicator_set_title(impl->indicator.get(), options.tooltip.c_str());
  app_indicator_set_menu(impl->indicator.get(), GTK_MENU(menu));
  app_indicator_set_status(impl->indicator.get(), APP_INDICATOR_STATUS_ACTIVE);
  return std::make_unique<TrayIcon>(std::move(impl));
}

void TrayIcon::set_text(std::string_view id, std::string text) {
  const auto item = impl_->items.find(id);
  if (item == impl_->items.end()) return;
  gtk_menu_item_set_label(GTK_MENU_ITEM(item->second), literal_menu_label(text).c_str());
  impl_->model.set_text(id, std::move(text));
}

void TrayIcon::set_enabled(std::string_view id, bool enabled) {
  const auto item = impl_->items.find(id);
  if (item == impl_->items.end()) return;
  gtk_widget_set_sensitive(item->second, enabled);
  impl_->model.set_enabled(id, enabled);
}

const TrayMenu& TrayIcon::menu() const {
  return impl_->model;
}
const std::string& TrayIcon::tooltip() const {
  return impl_->tooltip;
}

}  // namespace cv
