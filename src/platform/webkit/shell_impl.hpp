#pragma once
// Internal state of the window shell; GTK and WebKit appear only behind this header.
#include <webkit2/webkit2.h>

#include <map>
#include <mutex>

#include "src/platform/commands/event_listeners.hpp"
#include "src/platform/handles.hpp"
#include "src/platform/assets/one_shot_bytes.hpp"
#include "src/platform/shell.hpp"

namespace cv {

struct Shell::Impl {
  AppContext context;
  std::vector<std::unique_ptr<Plugin>> plugins;
  SetupHook setup_hook;
  std::vector<WindowEventHandler> window_event_handlers;
  Dispatcher dispatcher;
  std::vector<std::function<void(Window&)>> window_created_hooks;
  std::vector<std::function<void(const std::string&)>> document_changed_hooks;
  std::vector<std::function<void(const std::string&)>> page_loaded_hooks;
  std::vector<std::function<void()>> exit_hooks;

  std::vector<std::unique_ptr<Window>> windows;  // in creation order
  gobject_ptr<WebKitWebContext> web_context;
  bool automation = false;           // every view is built for a WebDriver session
  bool sandbox_unconfirmed = false;  // asked for; not yet seen to hold

  EventListeners listeners;
  OneShotBytes bytes;

  GThreadPool* workers = nullptr;  // made on first use, lives as long as the process

  std::mutex exit_mutex;
  bool exiting = false;
  int exit_code = 0;

  void window_event(Window& window, WindowEvent& event);
  void drop_window(Window* window);
  // The window's old document is gone: its listeners and whatever plug-ins hold for it.
  void document_changed(const std::string& label);
  // The window's page has finished loading: what waited for its first page goes to the
  // listeners it has.
  void page_loaded(Window& window);
  void deliver_to(Window& target, const ShellEvent& event);
  // Events held for the window's first page go to the listeners it has registered by now; a
  // page may listen only after its load has finished.
  void release_held_events(Window& target);
};

// The window shell's own modules: events, window queries and actions, app, paths.
void register_core_commands(Shell& shell);

// The web context shared by every window: one web process, the profile folder, the
// custom scheme and, under a WebDriver, automation.
gobject_ptr<WebKitWebContext> create_web_context(Shell::Impl& shell);

// Logs, once a web process runs, when the sandbox was asked for but the engine declined it.
void confirm_web_sandbox(Shell::Impl& shell);

// Every download asks the user where to save it first.
void ask_before_downloads(WebKitWebContext* context);

// Serves a request on the custom scheme from the stored assets.
void serve_asset_request(Shell::Impl& shell, WebKitURISchemeRequest* request);

// Makes the window's web view and its command channel.
std::unique_ptr<Window> create_window(Shell::Impl& shell, WindowOptions options);

}  // namespace cv
