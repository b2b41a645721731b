// The window shell's own modules as pages reach them: events, the calling window's
// queries and actions, the application record and folder paths.
#include <gtk/gtk.h>

#include "src/platform/plugins/core_paths.hpp"
#include "src/platform/monitors.hpp"
#include "src/platform/system/environment.hpp"
#include "src/platform/webkit/shell_impl.hpp"

namespace cv {
namespace {

using WindowQuery = nlohmann::json (*)(Window&);
using WindowAction = void (*)(Window&);

nlohmann::json position_json(const Rect& r) {
  return {{"x", r.x}, {"y", r.y}};
}
nlohmann::json size_json(const Rect& r) {
  return {{"width", r.width}, {"height", r.height}};
}
// An empty optional becomes JSON null, so a page can tell a missing monitor from a monitor record.
nlohmann::json monitor_json(const std::optional<MonitorInfo>& m) {
  return m ? to_json(*m) : nlohmann::json(nullptr);
}

// The handlers keep references to the shell and its implementation, so both must outlive the
// registered commands. Listeners are filed under the calling document, while emitted events carry
// the calling window's label.
void register_events(Shell& shell) {
  auto& impl = shell.impl();
  // Reads go through one argument reader that is tested once after them, so `event` must not be
  // used before that test.
  shell.register_command("event.listen", [&impl](const Invocation& call) {
    auto args = call.read_args();
    const auto event = args.text("event");
    if (!args) return call.reject(args.error());
    // The page hands this answer back as `id` when it calls event.unlisten.
    call.resolve(impl.listeners.listen(call.source().document(), event));
    // After the answer, so the page knows its listener before the first event reaches it.
    for (auto& window : impl.windows) {
      // Only the caller's window is released; events held for other windows stay held until a page
      // there listens.
      if (window->label() == call.source().window_label) impl.release_held_events(*window);
    }
  });
  // The document comes from the call's source and not from an argument, so a page cannot name
  // another document's listener.
  shell.register_command("event.unlisten", [&impl](const Invocation& call) {
    auto args = call.read_args();
    const auto event = args.text("event");
    const auto id = args.i64("id");
    if (!args) return call.reject(args.error());
    impl.listeners.unlisten(call.source().document(), event, static_cast<int>(id));
    call.resolve(nullptr);
  });
  shell.register_command("event.emit", [&shell](const Invocation& call) {
    auto args = call.read_args();
    const auto event = args.text("event");
    // The payload is read after this test, so it may be any JSON value and nothing about it
    // rejects the call here.
    if (!args) return call.reject(args.error());
    // The sender is the calling window, as the call's source says; a page cannot name another.
    shell.emit(event, args.any("payload"), call.source().window_label);
    call.resolve(nullptr);
  });
  shell.register_command("event.emit_to", [&shell](const Invocation& call) {
    auto args = call.read_args();
    const auto target = args.text("target");
    const auto event = args.text("event");
    if (!args) return call.reject(args.error());
    shell.emit_to(target, event, args.any("payload"), call.source().window_label);
    call.resolve(nullptr);
  });
}

// Turns two tables into commands and then adds the few that need arguments or a different answer.
// The table entries are plain function pointers, so a new row's lambda must not capture anything;
// whatever it needs has to come from the window it is given.
void register_window(Shell& shell) {
  static const std::pair<const char*, WindowQuery> queries[] = {
      {"is_visible", [](Window& w) -> nlohmann::json { return w.is_visible(); }},
      {"is_minimized", [](Window& w) -> nlohmann::json { return w.is_minimized(); }},
      {"is_maximized", [](Window& w) -> nlohmann::json { return w.is_maximized(); }},
      {"is_fullscreen", [](Window& w) -> nlohmann::json { return w.is_fullscreen(); }},
      {"is_focused", [](Window& w) -> nlohmann::json { return w.is_focused(); }},
      {"is_decorated", [](Window& w) -> nlohmann::json { return w.is_decorated(); }},
      {"is_resizable", [](Window& w) -> nlohmann::json { return w.is_resizable(); }},
      {"is_always_on_top", [](Window& w) -> nlohmann::json { return w.is_always_on_top(); }},
      {"is_maximizable", [](Window& w) -> nlohmann::json { return w.is_resizable(); }},
      {"is_minimizable", [](Window&) -> nlohmann::json { return true; }},
      {"is_closable", [](Window& w) -> nlohmann::json { return w.is_closable(); }},
      {"is_enabled", [](Window& w) -> nlohmann::json { return w.is_enabled(); }},
      {"title", [](Window& w) -> nlohmann::json { return w.title(); }},
      {"scale_factor", [](Window& w) -> nlohmann::json { return w.scale_factor(); }},
      {"inner_position", [](Window& w) { return position_json(w.inner_rect()); }},
      {"outer_position", [](Window& w) { return position_json(w.outer_rect()); }},
      {"inner_size", [](Window& w) { return size_json(w.inner_rect()); }},
      {"outer_size", [](Window& w) { return size_json(w.outer_rect()); }},
      {"current_monitor", [](Window& w) { return monitor_json(monitor_of_window(w)); }},
      {"primary_monitor", [](Window&) { return monitor_json(primary_monitor()); }},
      {"available_monitors",
       [](Window&) {
         // Starting from an explicit array makes the answer [] when there are no monitors; a
         // default JSON value would stay null.
         nlohmann::json all = nlohmann::json::array();
         for (const auto& m : all_monitors()) all.push_back(to_json(m));
         return all;
       }},
      {"cursor_position",
       [](Window&) -> nlohmann::json {
         // When the pointer's position is not available the page gets null, not a made-up point
         // such as 0, 0.
         const auto at = cursor_position();
         return at ? nlohmann::json{{"x", at->first}, {"y", at->second}} : nlohmann::json(nullptr);
       }},
      // Identifiers that only other desktop systems have.
      {"tab_group_id", [](Window&) -> nlohmann::json { return nullptr; }},
      {"scene_id", [](Window&) -> nlohmann::json { return nullptr; }},
      // The web view fills its window: its place and size are the window's content area.
      {"webview.position", [](Window& w) { return position_json(w.inner_rect()); }},
      {"webview.size", [](Window& w) { return size_json(w.inner_rect()); }},
  };
  // Actions take no arguments and return nothing, so a page learns only that the call was carried
  // out. Both toggle names run the same code.
  static const std::pair<const char*, WindowAction> actions[] = {
      {"show", [](Window& w) { w.show(); }},
      {"hide", [](Window& w) { w.hide(); }},
      {"close", [](Window& w) { w.close(); }},
      {"minimize", [](Window& w) { w.minimize(); }},
      {"unminimize", [](Window& w) { w.unminimize(); }},
      {"maximize", [](Window& w) { w.maximize(); }},
      {"unmaximize", [](Window& w) { w.unmaximize(); }},
      {"toggle_maximize", [](Window& w) { w.toggle_maximize(); }},
      {"internal_toggle_maximize", [](Window& w) { w.toggle_maximize(); }},
      {"start_dragging", [](Window& w) { w.start_dragging(); }},
      {"set_focus", [](Window& w) { w.focus(); }},
      {"request_user_attention", [](Window& w) { w.request_attention(); }},
  };
  // Every window command acts on the window of the calling page.
  auto on_caller = [&shell](const Invocation& call, auto body) {
    // The window is looked up by label on every call and not kept from registration. If it is
    // gone, the call is rejected and the body does not run.
    Window* w = shell.window(call.source().window_label);
    if (!w) return call.reject("window not found");
    body(*w);
  };
  for (const auto& [name, query] : queries) {
    // A name without a dot gets the "window." prefix and one with a dot is used whole: "title"
    // becomes "window.title", while "webview.size" stays as it is.
    const std::string key =
        std::string_view(name).find('.') == std::string_view::npos ? std::string("window.") + name : name;
    // The helper and the function pointer are captured by value because both are locals of this
    // function and the loop, and the command runs long after they are gone.
    shell.register_command(key, [on_caller, query](const Invocation& call) {
      // Capturing by reference is enough here, since the helper runs the body before it returns.
      on_caller(call, [&](Window& w) { call.resolve(query(w)); });
    });
  }
  for (const auto& [name, action] : actions) {
    shell.register_command(std::string("window.") + name, [on_caller, action](const Invocation& call) {
      on_caller(call, [&](Window& w) {
        // The answer follows the action, and the window is not touched again once the action has
        // run, which matters for "close".
        action(w);
        call.resolve(nullptr);
      });
    });
  }
  // The argument is tested before the window is looked up, so a bad value is reported as such even
  // when the window has gone.
  shell.register_command("window.set_always_on_top", [on_caller](const Invocation& call) {
    auto args = call.read_args();
    const bool on = args.boolean("value");
    if (!args) return call.reject(args.error());
    on_caller(call, [&](Window& w) {
      w.set_always_on_top(on);
      call.resolve(nullptr);
    });
  });
  shell.register_command("webview.toggle_devtools", [on_caller](const Invocation& call) {
    on_caller(call, [&](Window& w) {
      // This return leaves only the inner body, and it keeps the call from being answered a second
      // time with null.
      if (!w.toggle_inspector()) return call.reject("developer tools are switched off");
      call.resolve(nullptr);
    });
  });
  // The shell lends pages no native resources, so there is never one to close.
  shell.register_command("resources.close", [](const Invocation& call) { call.resolve(nullptr); });
  // Both names give the same labels, because a web view is known by the label of its window. The
  // list is built on each call, so it shows the windows open at that moment.
  for (const char* key : {"window.list", "webview.list"}) {
    shell.register_command(key, [&shell](const Invocation& call) {
      nlohmann::json labels = nlohmann::json::array();
      for (auto* w : shell.windows()) labels.push_back(w->label());
      call.resolve(labels);
    });
  }
  // The answer depends on the point alone, so this command does without the caller's window. A
  // point for which no monitor is found gives null.
  shell.register_command("window.monitor_from_point", [](const Invocation& call) {
    auto args = call.read_args();
    const auto x = args.i64("x");
    const auto y = args.i64("y");
    if (!args) return call.reject(args.error());
    call.resolve(monitor_json(monitor_at(static_cast<int>(x), static_cast<int>(y))));
  });
  shell.register_command("window.theme", [](const Invocation& call) {
    // This has to be a gboolean: g_object_get writes an int-sized value through the pointer, which
    // would run past the end of a C++ bool. The closing nullptr ends its list of properties.
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    call.resolve(dark ? "dark" : "light");
  });
}

// The answers are fixed when the commands are registered, so a later change to the context would
// not show in them. Each row is a command name and its value; rows with nullptr answer null and do
// nothing else.
void register_app(Shell& shell) {
  const auto& config = shell.context().config;
  const nlohmann::json answers[][2] = {
      {"name", config.product_name},     {"version", shell.context().product.version},
      {"identifier", config.identifier}, {"shell_version", "1.0.0"},
      {"bundle_type", nullptr},          {"supports_multiple_windows", true},
      {"register_listener", nullptr},    {"remove_listener", nullptr},
  };
  for (const auto& [name, value] : answers) {
    // The value is copied into the command because the table is a local and ends with this
    // function.
    shell.register_command("app." + name.get<std::string>(), [value](const Invocation& call) { call.resolve(value); });
  }
}

// The page picks a folder by keyword only; the identifier and the local data folder come from the
// shell's context.
void register_paths(Shell& shell) {
  shell.register_command("path.resolve_directory", [&shell](const Invocation& call) {
    auto args = call.read_args();
    const auto name = args.text("directory");
    if (!args) return call.reject(args.error());
    const auto& context = shell.context();
    const auto folder = base_directory(name, context.config.identifier, local_app_data(context.settings));
    if (!folder) return call.reject(folder.error());
    call.resolve(*folder);
  });
  // Each operation is copied into its command. A failure inside it comes back as a result and
  // becomes a rejection.
  for (const auto& [name, op] : path_operations()) {
    shell.register_command("path." + std::string(name), [op](const Invocation& call) {
      const auto args = call.read_args();
      // One handler serves both argument shapes: an array under "paths" is passed on, otherwise
      // "path" is. So join receives ["a", "b"] and dirname receives "/a/b". The type is checked in
      // the operation itself, so dirname called with a list under "paths" is rejected with
      // "expected a path".
      const auto paths = args.any("paths");
      const auto answer = op(paths.is_array() ? paths : args.any("path"));
      if (!answer) return call.reject(answer.error());
      call.resolve(*answer);
    });
  }
}

}  // namespace

// The groups register under separate name prefixes, so none of them takes a key of another. Their
// handlers refer to the shell, which must outlive them.
void register_core_commands(Shell& shell) {
  register_events(shell);
  register_window(shell);
  register_app(shell);
  register_paths(shell);
}

}  // namespace cv
