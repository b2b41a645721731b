#pragma once
// Every command a page can name: the shell's own commands by their bare names, and the
// commands of the window-shell modules and plug-ins as "<prefix>.<name>" keys. The
// permission sets, the grant table and the platform layer's router all read these lists,
// so a command exists in exactly one place.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace cv::command_names {

// The shell's own commands, in the dispatcher's order (the `Command` enum follows it).
inline constexpr std::array<std::string_view, 15> own{
    "wf_quit",       "web_url",        "chat_open",      "notif_push",      "chat_active",
    "snip_region",   "snip_submit",    "snip_cancel",    "notif_layout",    "chat_is_open",
    "set_tray_room", "set_tray_badge", "notif_navigate", "snip_take_image", "chat_set_topmost"};

inline constexpr std::array<std::string_view, 3> autostart{"enable", "disable", "is_enabled"};

inline constexpr std::array<std::string_view, 6> clipboard{"read_text",   "write_text", "read_image",
                                                           "write_image", "write_html", "clear"};

inline constexpr std::array<std::string_view, 16> app{
    // queries and listeners
    "name", "version", "identifier", "shell_version", "bundle_type", "register_listener", "remove_listener",
    "supports_multiple_windows",
    // application-wide changes
    "app_show", "app_hide", "exit", "default_window_icon", "set_app_theme", "set_dock_visibility", "data_store_ids",
    "remove_data_store"};

inline constexpr std::array<std::string_view, 4> event{"listen", "unlisten", "emit", "emit_to"};

inline constexpr std::array<std::string_view, 5> image{"create", "from_bytes", "from_path", "rgba", "size"};

inline constexpr std::array<std::string_view, 22> menu{
    // menus
    "create", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup", "create_default",
    "set_as_app_menu", "set_as_window_menu", "set_as_window_list_menu", "set_as_help_menu",
    // items
    "text", "set_text", "is_enabled", "set_enabled", "set_accelerator", "is_checked", "set_checked", "set_icon"};

inline constexpr std::array<std::string_view, 8> path{"resolve_directory", "resolve", "normalize", "join",
                                                      "dirname",           "extname", "basename",  "is_absolute"};

inline constexpr std::array<std::string_view, 1> resources{"close"};

inline constexpr std::array<std::string_view, 12> tray{// icons
                                                       "create", "get_by_id", "remove_by_id",
                                                       // their properties
                                                       "set_icon", "set_menu", "set_tooltip", "set_title",
                                                       "set_visible", "set_temp_dir_path", "set_icon_as_template",
                                                       "set_template_icon", "set_show_menu_on_left_click"};

inline constexpr std::array<std::string_view, 18> webview{
    // queries and the developer tools
    "list", "position", "size", "toggle_devtools",
    // lifecycle and setters
    "create", "create_window", "set_position", "set_size", "set_focus", "set_zoom", "set_auto_resize",
    "set_background_color", "show", "hide", "close", "reparent", "print", "clear_browsing_data"};

// Queries first (the module's default set), then the actions the shell windows may call,
// then the setters and lifecycle commands no page may call.
inline constexpr std::size_t window_query_count = 28;
inline constexpr std::size_t window_action_count = 12;
inline constexpr std::array<std::string_view, 79> window{
    // queries
    "list", "scale_factor", "inner_position", "outer_position", "inner_size", "outer_size", "is_fullscreen",
    "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable", "is_maximizable", "is_minimizable",
    "is_closable", "is_visible", "is_enabled", "title", "current_monitor", "primary_monitor", "monitor_from_point",
    "available_monitors", "cursor_position", "theme", "is_always_on_top", "tab_group_id", "scene_id",
    "internal_toggle_maximize",
    // actions
    "show", "hide", "close", "minimize", "unminimize", "maximize", "unmaximize", "toggle_maximize", "start_dragging",
    "set_focus", "set_always_on_top", "request_user_attention",
    // setters and lifecycle
    "set_size", "set_min_size", "set_max_size", "set_size_constraints", "set_position", "set_title", "set_icon",
    "set_theme", "set_decorations", "set_shadow", "set_effects", "set_background_color", "set_fullscreen",
    "set_fullscreen_on_monitor", "set_simple_fullscreen", "set_resizable", "set_maximizable", "set_minimizable",
    "set_closable", "set_focusable", "set_enabled", "set_skip_taskbar", "set_content_protected", "set_always_on_bottom",
    "set_visible_on_all_workspaces", "set_title_bar_style", "set_badge_count", "set_badge_label", "set_overlay_icon",
    "set_progress_bar", "set_cursor_grab", "set_cursor_icon", "set_cursor_position", "set_cursor_visible",
    "set_ignore_cursor_events", "center", "create", "destroy", "start_resize_dragging"};

inline constexpr std::array<std::string_view, 4> deep_link{"get_current", "register", "unregister", "is_registered"};

inline constexpr std::array<std::string_view, 5> http{"fetch", "cancel", "send", "read_body", "cancel_body"};

inline constexpr std::array<std::string_view, 1> log{"write"};

inline constexpr std::array<std::string_view, 3> opener{"open_url", "open_path", "reveal_item"};

inline constexpr std::array<std::string_view, 14> store{"load",    "get_store", "set",    "get",  "has",
                                                        "delete",  "clear",     "reset",  "keys", "values",
                                                        "entries", "length",    "reload", "save"};

inline constexpr std::array<std::string_view, 3> window_state{"save", "restore", "file_name"};

// A module of the window shell ("core:" set) or a plug-in, and its commands.
struct Module {
  std::string_view set_key;  // the permission set's key: "core:window", "http"
  std::string_view prefix;   // command keys are "<prefix>.<name>"
  std::span<const std::string_view> commands;
};

// The window shell's modules in the order their default sets join the core default set.
inline constexpr std::array<Module, 9> core_modules{{
    {"core:path", "path", path},
    {"core:event", "event", event},
    {"core:window", "window", window},
    {"core:webview", "webview", webview},
    {"core:app", "app", app},
    {"core:image", "image", image},
    {"core:resources", "resources", resources},
    {"core:menu", "menu", menu},
    {"core:tray", "tray", tray},
}};

inline constexpr std::array<Module, 8> plugins{{
    {"autostart", "autostart", autostart},
    {"clipboard", "clipboard", clipboard},
    {"deep_link", "deep_link", deep_link},
    {"http", "http", http},
    {"log", "log", log},
    {"opener", "opener", opener},
    {"store", "store", store},
    {"window_state", "window_state", window_state},
}};

// The key a grant, the router and an error text use for a module's command.
inline std::string key(std::string_view prefix, std::string_view name) {
  std::string out(prefix);
  out += '.';
  out += name;
  return out;
}

}  // namespace cv::command_names
