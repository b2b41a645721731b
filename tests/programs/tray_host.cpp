// The least of a desktop's tray, over the session bus, so the end-to-end tests see the tray
// menu as a panel would:
//   tray_host watch              owns the status-notifier watcher, says "ready" once it does,
//                                then prints "<bus name> <object path>" for every item that
//                                registers; runs until ended.
//   tray_host menu BUS PATH      prints the item's menu as a JSON array of
//                                {"id", "type", "label", "enabled"}.
//   tray_host click BUS PATH ID  sends the menu item a click, as a panel does.
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

constexpr const char* kWatcherInterface = R"(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using variant_ptr = std::unique_ptr<GVariant, VariantUnref>;

[[noreturn]] void die(const std::string& what, GError* error) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), error ? error->message : "failed");
  std::exit(1);
}

GDBusConnection* session_bus() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) die("the session bus", error);
  return bus;
}

// An item registers either its object path (its bus name is then the caller's) or a bus
// name whose item sits at the usual path.
void on_watcher_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
    const gchar* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    const bool is_path = service[0] == '/';
    std::printf("%s %s\n", is_path ? sender : service, is_path ? service : "/StatusNotifierItem");
    std::fflush(stdout);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_watcher_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                              GError**, gpointer) {
  if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (g_strcmp0(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  return g_variant_new_strv(nullptr, 0);
}

variant_ptr call(GDBusConnection* bus, const char* name, const char* path, const char* interface, const char* method,
                 GVariant* parameters, const GVariantType* reply) {
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_sync(bus, name, path, interface, method, parameters, reply,
                                                 G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!answer) die(std::string(interface) + "." + method, error);
  return variant_ptr(answer);
}

int watch() {
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherInterface, &error);
  if (!node) die("the watcher interface", error);
  GDBusConnection* bus = session_bus();
  static const GDBusInterfaceVTable vtable{on_watcher_call, on_watcher_property, nullptr, {}};
  if (!g_dbus_connection_register_object(bus, kWatcherPath, node->interfaces[0], &vtable, nullptr, nullptr, &error))
    die("the watcher object", error);
  // The name is taken only after the object answers, so an item never meets a half watcher.
  const auto owned = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                          g_variant_new("(su)", kWatcherName, 4u /* do not queue */), G_VARIANT_TYPE("(u)"));
  guint32 reply = 0;
  g_variant_get(owned.get(), "(u)", &reply);
  if (reply != 1 /* primary owner */) die("the watcher name is taken", nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
  return 0;
}

std::string menu_path(GDBusConnection* bus, const char* name, const char* item) {
  const auto answer = call(bus, name, item, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"), G_VARIANT_TYPE("(v)"));
  variant_ptr value;
  g_variant_get(answer.get(), "(v)", &value);
  return g_variant_get_string(value.get(), nullptr);
}

std::string string_property(GVariant* properties, const char* key, const char* fallback) {
  const gchar* text = nullptr;
  return g_variant_lookup(properties, key, "&s", &text) ? text : fallback;
}

// A menu's properties leave out their defaults: an item is enabled unless it says otherwise.
int print_menu(GDBusConnection* bus, const char* name, const char* item) {
  const std::string menu = menu_path(bus, name, item);
  const auto answer =
      call(bus, name, menu.c_str(), "com.canonical.dbusmenu", "GetLayout",
           g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), G_VARIANT_TYPE("(u(ia{sv}av))"));
  const variant_ptr layout(g_variant_get_child_value(answer.get(), 1));
  const variant_ptr children(g_variant_get_child_value(layout.get(), 2));
  nlohmann::json items = nlohmann::json::array();
  for (gsize index = 0; index < g_variant_n_children(children.get()); ++index) {
    variant_ptr boxed(g_variant_get_child_value(children.get(), index));
    variant_ptr entry(g_variant_get_variant(boxed.get()));
    gint32 id = 0;
    GVariant* properties = nullptr;
    g_variant_get_child(entry.get(), 0, "i", &id);
    g_variant_get_child(entry.get(), 1, "@a{sv}", &properties);
    const variant_ptr owned(properties);
    gboolean enabled = TRUE;
    g_variant_lookup(properties, "enabled", "b", &enabled);
    items.push_back({{"id", id},
                     {"type", string_property(properties, "type", "standard")},
                     {"label", string_property(properties, "label", "")},
                     {"enabled", enabled == TRUE}});
  }
  std::printf("%s\n", items.dump().c_str());
  return 0;
}

int click(GDBusConnection* bus, const char* name, const char* item, const char* id) {
  const std::string menu = menu_path(bus, name, item);
  call(bus, name, menu.c_str(), "com.canonical.dbusmenu", "Event",
       g_variant_new("(isvu)", std::atoi(id), "clicked", g_variant_new_int32(0), 0u), nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "watch" && argc == 2) return watch();
  if (command == "menu" && argc == 4) return print_menu(session_bus(), argv[2], argv[3]);
  if (command == "click" && argc == 5) return click(session_bus(), argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: tray_host watch | menu BUS PATH | click BUS PATH ID\n");
  return 2;
}
