// The baseline the benchmarks compare the shell against: one window, one web view, nothing
// else; with CV_BENCH_VIEWS=N, N-1 more hidden windows whose views share the first one's web
// process, as the shell's windows do. It accepts automation the same way the shell does, so
// the e2e harness can be proven on it before the shell exists.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "src/platform/handles.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct app_state {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  gint64 started_us = 0;
};

struct view_load {
  const app_state* app;
  bool reported = false;
};

// Only each view's first finished load is start-up cost; later navigations are the test's.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* load = static_cast<view_load*>(data);
  if (event != WEBKIT_LOAD_FINISHED || load->reported) return;
  load->reported = true;
  std::printf("page-loaded %lld\n", static_cast<long long>((g_get_monotonic_time() - load->app->started_us) / 1000));
  std::fflush(stdout);
}

// The driver closes its browsing context through the page's close request when a session ends.
void on_view_close(WebKitWebView*, gpointer data) {
  gtk_widget_destroy(static_cast<app_state*>(data)->window);
}

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<app_state*>(data)->view;
}

// The plain script-message round trip the shell's command channel is measured against.
gboolean on_echo(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  webkit_script_message_reply_return_value(reply, value);
  return TRUE;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

int main(int argc, char** argv) {
  app_state state;
  state.started_us = g_get_monotonic_time();
  gtk_init(&argc, &argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URL\n", argv[0]);
    return 2;
  }

  // The driver announces itself through this variable; without it nobody may automate us.
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  WebKitWebContext* context = webkit_web_context_get_default();
  if (automated) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &state);
  }

  cv::gobject_ptr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  cv::gobject_ptr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "echo", nullptr);
  g_signal_connect(content.get(), "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
  const char* views_setting = g_getenv("CV_BENCH_VIEWS");
  const int view_count = views_setting ? std::max(1, std::atoi(views_setting)) : 1;
  std::vector<std::unique_ptr<view_load>> loads;
  for (int i = 0; i < view_count; ++i) {
    WebKitWebView* related = state.view;
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings.get(),
                                              "user-content-manager", content.get(), "is-controlled-by-automation",
                                              automated, related ? "related-view" : nullptr, related, nullptr));
    if (g_getenv("CV_BENCH_LOG_LOAD")) {
      loads.push_back(std::make_unique<view_load>(view_load{&state}));
      g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), loads.back().get());
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare_webview");
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show(GTK_WIDGET(view));
    webkit_web_view_load_uri(view, argv[1]);
    if (related) continue;
    state.view = view;
    state.window = window;
  }
  g_signal_connect(state.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(state.view, "close", G_CALLBACK(on_view_close), &state);

  gtk_widget_show(state.window);
  gtk_main();
  return EXIT_SUCCESS;
}
