// Builds a labelled window: GTK toplevel, web view with the page API scripts and the
// bridge, and the signals that feed window events and the navigation filter.
#include <string>
#include <string_view>
#include <utility>

#include "src/platform/webkit/command_channel.hpp"
#include "src/platform/log.hpp"
#include "src/platform/signals.hpp"
#include "src/platform/webkit/resize_edges.hpp"
#include "src/platform/webkit/window_impl.hpp"

namespace cv {
namespace {

constexpr const char* kBridgeWorld = "shell-bridge";

void add_script(WebKitUserContentManager* content, std::string_view source, WebKitUserContentInjectedFrames frames,
                const char* world) {
  const std::string text(source);
  handle<WebKitUserScript*, webkit_user_script_unref> script(
      world ? webkit_user_script_new_for_world(text.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr)
            : webkit_user_script_new(text.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                     nullptr));
  webkit_user_content_manager_add_script(content, script.get());
}

// The page API reaches top-level documents only: a frame of another origin inside a
// window must never act with the window's rights.
gobject_ptr<WebKitUserContentManager> page_api_content(Shell::Impl& shell, Window::Impl& window) {
  gobject_ptr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  const auto& scripts = *shell.context.page_api;
  add_script(content.get(), scripts.bridge, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, kBridgeWorld);
  if (shell.context.config.page_api_enabled) {
    const nlohmann::json init{{"label", window.label}, {"serviceOrigin", shell.context.service_origin}};
    const std::string preamble =
        "window.__SHELL_INIT__ = " + init.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ";";
    add_script(content.get(), preamble, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, nullptr);
    for (auto script : scripts.page_world)
      add_script(content.get(), script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, nullptr);
  }
  window.command_handler = attach_command_channel(content.get(), kBridgeWorld, window);
  return content;
}

WebKitSettings* view_settings(const WindowOptions& options, const Settings& shell_settings) {
  WebKitSettings* settings = webkit_settings_new();
  if (options.user_agent) webkit_settings_set_user_agent(settings, options.user_agent->c_str());
  webkit_settings_set_hardware_acceleration_policy(settings, shell_settings.hardware_acceleration
                                                                 ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                                 : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings, shell_settings.devtools);
  // Script access would also let any frame of any origin paste without a user gesture;
  // copying from a click and the clipboard API with a gesture work without it.
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  return settings;
}

WebKitWebView* make_view(Shell::Impl& shell, Window::Impl& window, const WindowOptions& options) {
  gobject_ptr<WebKitSettings> settings(view_settings(options, shell.context.settings));
  WebKitWebView* related = shell.windows.empty() ? nullptr : shell.windows.front()->web_view();
  const gboolean driven = shell.automation;
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.web_context.get(),
                                      "user-content-manager", window.content.get(), "settings", settings.get(),
                                      "is-controlled-by-automation", driven, related ? "related-view" : nullptr,
                                      related, nullptr));
}

// Asks the window's filter about an address; a refusal is logged without query or
// fragment, which may carry a page's secrets.
bool filter_refuses(Window::Impl& window, const char* uri) {
  if (!window.navigation_filter || !uri || window.navigation_filter(uri)) return false;
  const std::string_view address(uri);
  log().write("webview", LogLevel::warn,
              "refused a navigation of window " + window.label + " to " +
                  std::string(address.substr(0, address.find_first_of("?#"))));
  return true;
}

// The filter is for the window's own page: navigation policy cannot tell an inner frame's
// navigation from the top frame's, so it is asked when a top-frame load starts (or is
// redirected), which inner frames never report, to stop a refused address before it is
// even requested.
bool refuse_by_filter(WebKitWebView* view, Window::Impl& window) {
  window.refused_load = filter_refuses(window, webkit_web_view_get_uri(view));
  if (window.refused_load) webkit_web_view_stop_loading(view);
  return window.refused_load;
}

// When a load starts, the view may still report the previous page's address, which the
// filter would let through. The top frame's response carries the address that would
// commit, and nothing commits before this decision.
gboolean refuse_response_by_filter(Window::Impl& window, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) return FALSE;
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
  if (!filter_refuses(window, webkit_uri_response_get_uri(response))) return FALSE;
  window.refused_load = true;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void on_load_changed(Window& owner, WebKitWebView* view, WebKitLoadEvent event) {
  Window::Impl& window = owner.impl();
  if ((event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED) && refuse_by_filter(view, window)) return;
  if (event == WEBKIT_LOAD_COMMITTED) {
    window.current_document.clear();
    confirm_web_sandbox(*window.shell);
    window.shell->document_changed(window.label);
  }
  if (event == WEBKIT_LOAD_FINISHED) {
    log().write("webview", LogLevel::debug, "page loaded in " + window.label);
    window.shell->page_loaded(owner);
  }
}

// A refused load ends here, whether the stop or a network error came first: the window
// keeps its page and shows no error page. So does a load of a refused address that failed
// before the filter saw its address, as an unreachable one does before any response.
gboolean on_load_failed(Window::Impl& window, WebKitLoadEvent event, const char* failing_uri) {
  if (std::exchange(window.refused_load, false)) return TRUE;
  return event == WEBKIT_LOAD_STARTED && filter_refuses(window, failing_uri);
}

void on_web_process_terminated(const Window::Impl& window, WebKitWebProcessTerminationReason reason) {
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit" : "ended";
  log().write("webview", LogLevel::error, "the web process of window " + window.label + " " + why);
}

void apply_layout(GtkWindow* gtk, const WindowTemplate& layout) {
  gtk_window_set_title(gtk, layout.title.c_str());
  gtk_window_set_default_size(gtk, static_cast<int>(layout.width), static_cast<int>(layout.height));
  if (layout.min_width || layout.min_height) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(layout.min_width.value_or(0));
    hints.min_height = static_cast<int>(layout.min_height.value_or(0));
    gtk_window_set_geometry_hints(gtk, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (layout.x && layout.y) gtk_window_move(gtk, static_cast<int>(*layout.x), static_cast<int>(*layout.y));
  if (layout.center) gtk_window_set_position(gtk, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(gtk, layout.resizable);
  // A window the user may not resize takes the size its content asks for, not the default.
  if (!layout.resizable) {
    gtk_widget_set_size_request(GTK_WIDGET(gtk), static_cast<int>(layout.width), static_cast<int>(layout.height));
  }
  gtk_window_set_decorated(gtk, layout.decorations);
  gtk_window_set_deletable(gtk, layout.closable);
  gtk_window_set_keep_above(gtk, layout.always_on_top);
  gtk_window_set_keep_below(gtk, layout.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(gtk, layout.skip_taskbar);
  gtk_window_set_skip_pager_hint(gtk, layout.skip_taskbar);
  gtk_window_set_accept_focus(gtk, layout.focusable);
  gtk_window_set_focus_on_map(gtk, layout.focus);
  if (layout.maximized) gtk_window_maximize(gtk);
  if (layout.fullscreen) gtk_window_fullscreen(gtk);
  if (layout.theme == Theme::dark) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  }
}

void apply_background(GtkWidget* window, WebKitWebView* view, const Rgba& color) {
  const GdkRGBA rgba{color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0};
  webkit_web_view_set_background_color(view, &rgba);
  gobject_ptr<GtkCssProvider> css(gtk_css_provider_new());
  gchar_ptr text(
      g_strdup_printf("window { background-color: rgba(%d,%d,%d,%.3f); }", color.r, color.g, color.b, color.a / 255.0));
  gtk_css_provider_load_from_data(css.get(), text.get(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// With a compositor the window gets an alpha channel and only what the page draws is seen.
// Without one an alpha channel would show black, so the caller's background stands in.
bool make_see_through(GtkWidget* window, WebKitWebView* view) {
  GdkScreen* screen = gtk_widget_get_screen(window);
  GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
  if (!rgba || !gdk_screen_is_composited(screen)) return false;
  gtk_widget_set_visual(window, rgba);
  gtk_widget_set_app_paintable(window, TRUE);
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
  return true;
}

void connect_signals(Window& window) {
  auto& impl = window.impl();
  connect_signal(impl.view, "load-changed",
                 [&window](WebKitWebView* view, WebKitLoadEvent event) { on_load_changed(window, view, event); });
  connect_signal(impl.view, "decide-policy",
                 [&impl](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
                   return refuse_response_by_filter(impl, decision, type);
                 });
  connect_signal(impl.view, "load-failed", [&impl](WebKitWebView*, WebKitLoadEvent event, gchar* failing_uri, GError*) {
    return on_load_failed(impl, event, failing_uri);
  });
  connect_signal(impl.view, "web-process-terminated", [&impl](WebKitWebView*, WebKitWebProcessTerminationReason why) {
    on_web_process_terminated(impl, why);
  });
  // window.open() opens nothing; links meant for the system browser go through the opener.
  connect_signal(impl.view, "create",
                 [](WebKitWebView*, WebKitNavigationAction*) { return static_cast<GtkWidget*>(nullptr); });
  // A page asking its own window to close makes the same request as the close button.
  connect_signal(impl.view, "close", [gtk = impl.window](WebKitWebView*) { gtk_window_close(GTK_WINDOW(gtk)); });
  connect_signal(impl.window, "delete-event", [&window](GtkWidget*, GdkEvent*) -> gboolean {
    WindowEvent event{WindowEventKind::close_requested};
    window.impl().shell->window_event(window, event);
    return event.close_prevented;
  });
  connect_signal(impl.window, "focus-in-event", [&window](GtkWidget*, GdkEvent*) -> gboolean {
    WindowEvent event{WindowEventKind::focused};
    window.impl().shell->window_event(window, event);
    return FALSE;
  });
  connect_signal(impl.window, "map-event", [&impl](GtkWidget* widget, GdkEvent*) -> gboolean {
    // Once: a window that the user has moved since comes back where the user left it when it
    // is shown or restored again.
    if (const auto at = std::exchange(impl.requested_position, std::nullopt)) {
      gtk_window_move(GTK_WINDOW(widget), at->first, at->second);
    }
    return FALSE;
  });
  connect_signal(impl.window, "destroy", [&window](GtkWidget*) {
    WindowEvent event{WindowEventKind::destroyed};
    window.impl().shell->window_event(window, event);
    window.impl().shell->drop_window(&window);
  });
}

}  // namespace

std::unique_ptr<Window> create_window(Shell::Impl& shell, WindowOptions options) {
  auto impl = std::make_unique<Window::Impl>();
  impl->shell = &shell;
  impl->label = options.layout.label;
  impl->navigation_filter = std::move(options.navigation_filter);
  impl->always_on_top = options.layout.always_on_top;
  impl->content = page_api_content(shell, *impl);
  impl->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  impl->view = make_view(shell, *impl, options);
  apply_layout(GTK_WINDOW(impl->window), options.layout);
  gtk_widget_show(GTK_WIDGET(impl->view));
  gtk_container_add(GTK_CONTAINER(impl->window), with_resize_edges(GTK_WINDOW(impl->window), GTK_WIDGET(impl->view)));
  const bool see_through = options.layout.transparent && make_see_through(impl->window, impl->view);
  if (!see_through && options.layout.background_color) {
    apply_background(impl->window, impl->view, *options.layout.background_color);
  }
  auto window = std::make_unique<Window>(std::move(impl));
  connect_signals(*window);
  return window;
}

}  // namespace cv
