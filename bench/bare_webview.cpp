// The baseline the start-up benchmark compares the shell against: one window, one web
// view, nothing else. It accepts automation the same way the shell does, so the e2e
// harness can be proven on it before the shell exists.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "src/platform/handles.hpp"

#include <cstdio>
#include <cstdlib>

namespace {

struct app_state {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  gint64 started_us = 0;
  bool load_reported = false;
};

// Only the first finished load is the start-up cost; later navigations are the test's.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* state = static_cast<app_state*>(data);
  if (event != WEBKIT_LOAD_FINISHED || state->load_reported) return;
  state->load_reported = true;
  std::printf("page-loaded %lld\n",
              static_cast<long long>((g_get_monotonic_time() - state->started_us) / 1000));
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
  webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  cv::gobject_ptr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "echo", nullptr);
  g_signal_connect(content.get(), "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
  state.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "settings", settings.get(), "user-content-manager", content.get(),
                                            "is-controlled-by-automation", automated, nullptr));
  if (g_getenv("CV_BENCH_LOG_LOAD"))
    g_signal_connect(state.view, "load-changed", G_CALLBACK(on_load_changed), &state);

  state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(state.window), "bare_webview");
  gtk_window_set_default_size(GTK_WINDOW(state.window), 1024, 768);
  gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.view));
  g_signal_connect(state.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(state.view, "close", G_CALLBACK(on_view_close), &state);

  webkit_web_view_load_uri(state.view, argv[1]);
  gtk_widget_show_all(state.window);
  gtk_main();
  return EXIT_SUCCESS;
}
