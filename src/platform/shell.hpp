#pragma once
// The window shell: event loop, labelled windows, the command channel with its grant
// check, events to windows and the plug-ins. GTK is touched on the main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/platform/app_context.hpp"
#include "src/platform/dispatcher.hpp"
#include "src/platform/invocation.hpp"
#include "src/common/result.hpp"
#include "src/platform/window.hpp"

namespace cv {

class Shell;

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Runs when the application is built, in registration order, before the event loop.
  virtual status init(Shell& shell) = 0;
};

enum class WindowEventKind { close_requested, destroyed, focused };

struct WindowEvent {
  WindowEventKind kind;
  bool close_prevented = false;
  void prevent_close() { close_prevented = true; }
};

using SetupHook = std::function<status(Shell&)>;
using WindowEventHandler = std::function<void(Window&, WindowEvent&)>;

class Shell {
 public:
  Shell();
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  void add_plugin(std::unique_ptr<Plugin> plugin);
  void on_invoke(InvokeHandler handler);
  void on_setup(SetupHook hook);
  void on_window_event(WindowEventHandler handler);
  // A command of a plug-in or of the shell's own modules, keyed "module.command".
  void register_command(std::string key, CommandBody body);
  // Runs for every window right after it is built, before its page loads.
  void on_window_created(std::function<void(Window&)> hook);
  // Runs when a window starts showing a new document (navigation, reload) or is destroyed.
  void on_document_changed(std::function<void(const std::string& label)> hook);
  // Runs each time a window's page has finished loading.
  void on_page_loaded(std::function<void(const std::string& label)> hook);
  // Runs once the event loop has ended, before run() returns, while every window is still
  // there: the last chance to write what waits for a delay.
  void on_exit(std::function<void()> hook);

  // Builds the application from the context (plug-ins initialised in order) and runs
  // the event loop; returns the exit code. A plug-in failure returns its error.
  result<int> run(AppContext context);

  const AppContext& context() const;
  result<Window*> build_window(WindowOptions options);
  Window* window(std::string_view label) const;
  std::vector<Window*> windows() const;

  // Payloads keep the key order they were built in: some records are specified in order.
  // `source` is the label of the window whose page emitted the event, which listeners
  // receive with it; the shell's own events have none.
  void emit(std::string_view event, const nlohmann::ordered_json& payload,
            std::optional<std::string> source = std::nullopt);
  // Until the window's first page has finished loading, the event waits for that page to
  // listen for it (the oldest of too many is dropped); a window that does not exist hears nothing.
  void emit_to(std::string_view label, std::string_view event, const nlohmann::ordered_json& payload,
               std::optional<std::string> source = std::nullopt);

  // Ends the event loop with the code; safe from any thread.
  void request_exit(int code);

  // Runs work on the shell's worker threads, off the GTK main thread; for command bodies
  // that wait (a screen capture, the user). Answering an Invocation there is safe.
  void spawn_task(std::function<void()> work);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv
