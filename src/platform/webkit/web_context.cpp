#include <cstdio>
#include <string>
#include <utility>

#include "src/platform/local_origin.hpp"
#include "src/platform/log.hpp"
#include "src/platform/signals.hpp"
#include "src/platform/system/web_sandbox.hpp"
#include "src/platform/webkit/shell_impl.hpp"

namespace cv {
namespace {

// The profile folder the start-up sequence chose; WebKit keeps data and cache inside it.
gobject_ptr<WebKitWebsiteDataManager> profile_data_manager(const std::string& folder) {
  if (folder.empty()) return gobject_ptr<WebKitWebsiteDataManager>(webkit_website_data_manager_new(nullptr));
  const std::string data = folder + "/data";
  const std::string cache = folder + "/cache";
  return gobject_ptr<WebKitWebsiteDataManager>(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
}

// "1.0.2" -> 1, 0, 2; a part that is missing or not a number reads as 0.
void set_version(WebKitApplicationInfo* info, const std::string& version) {
  unsigned parts[3] = {0, 0, 0};
  std::sscanf(version.c_str(), "%u.%u.%u", &parts[0], &parts[1], &parts[2]);
  webkit_application_info_set_version(info, parts[0], parts[1], parts[2]);
}

void on_automation_started(Shell::Impl& shell, WebKitAutomationSession* session) {
  handle<WebKitApplicationInfo*, webkit_application_info_unref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), g_get_prgname());
  set_version(info.get(), shell.context.config.version);
  webkit_automation_session_set_application_info(session, info.get());
  // A WebDriver session asks for a browsing context to start in: the first window the
  // shell built. The session lists every other window as well, since each view is built for it.
  connect_signal(session, "create-web-view", [&shell](WebKitAutomationSession*) -> WebKitWebView* {
    return shell.windows.empty() ? nullptr : shell.windows.front()->web_view();
  });
}

// Web processes run confined wherever the machine allows it; where it does not (some
// containers), the shell says why and runs them unconfined rather than not at all.
void confine_web_processes(Shell::Impl& shell, WebKitWebContext* context) {
  if (!web_sandbox_wanted_by(shell.context.settings.web_sandbox)) {
    log().write("webview", LogLevel::info, "web process sandbox turned off by CV_WEB_SANDBOX");
    return;
  }
  if (auto runs = web_sandbox_runs(); !runs) {
    log().write("webview", LogLevel::warn, "web processes run without their sandbox: " + runs.error());
    return;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  shell.sandbox_unconfirmed = true;
}

}  // namespace

void confirm_web_sandbox(Shell::Impl& shell) {
  if (!std::exchange(shell.sandbox_unconfirmed, false) || !has_unconfined_web_process()) return;
  log().write("webview", LogLevel::warn,
              "web processes run without their sandbox: the web engine started them unconfined "
              "(it declines its sandbox inside containers)");
}

gobject_ptr<WebKitWebContext> create_web_context(Shell::Impl& shell) {
  auto manager = profile_data_manager(shell.context.settings.user_data_folder);
  gobject_ptr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(manager.get()));
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
  confine_web_processes(shell, context.get());
  const std::string scheme(local_scheme);
  webkit_web_context_register_uri_scheme(
      context.get(), scheme.c_str(),
      [](WebKitURISchemeRequest* request, gpointer data) {
        serve_asset_request(*static_cast<Shell::Impl*>(data), request);
      },
      &shell, nullptr);
  auto* security = webkit_web_context_get_security_manager(context.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  ask_before_downloads(context.get());

  // The driver sets this variable when it starts the program; nothing else enables it.
  shell.automation = shell.context.settings.automation;
  if (shell.automation) {
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    connect_signal(context.get(), "automation-started", [&shell](WebKitWebContext*, WebKitAutomationSession* session) {
      on_automation_started(shell, session);
    });
  }
  return context;
}

}  // namespace cv
