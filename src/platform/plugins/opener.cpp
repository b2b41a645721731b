// Opens addresses and folders with the desktop's default handlers.
#include <gio/gio.h>

#include "src/platform/handles.hpp"
#include "src/platform/plugins/opener_target.hpp"
#include "src/platform/plugins.hpp"

namespace cv {
namespace {

// Launching may look up handlers and spawn a program: done asynchronously so the window
// stays responsive.
void launch(const Invocation& call, const std::string& uri) {
  // The launch finishes after this function has returned, so the callback gets its own heap copy
  // of the invocation rather than the caller's reference.
  g_app_info_launch_default_for_uri_async(
      uri.c_str(), nullptr, nullptr,
      [](GObject*, GAsyncResult* outcome, gpointer data) {
        // Ownership of that copy comes back here, so it is freed on the failing path as well as
        // the successful one.
        std::unique_ptr<Invocation> call(static_cast<Invocation*>(data));
        GError* raw = nullptr;
        g_app_info_launch_default_for_uri_finish(outcome, &raw);
        gerror_ptr error(raw);
        if (error) return call->reject(error->message);
        call->resolve(nullptr);
      },
      new Invocation(call));
}

}  // namespace

std::unique_ptr<Plugin> opener_plugin() {
  return stateless_plugin("opener", [](Shell& shell) {
    shell.register_command("opener.open_url", [&shell](const Invocation& call) {
      auto args = call.read_args();
      const auto url = args.text("url");
      if (!args) return call.reject(args.error());
      // An address the scope check refuses is answered with its error and never reaches launch().
      if (auto admitted = check_opener_scope(shell.context().permissions, url); !admitted)
        return call.reject(admitted.error());
      launch(call, url);
    });
    shell.register_command("opener.reveal_item", [](const Invocation& call) {
      auto args = call.read_args();
      const auto path = args.text("path");
      if (!args) return call.reject(args.error());
      // The page names an item but only its folder is opened: for "/home/u/a.txt" the URI is that
      // of "/home/u". A relative path or a missing folder is rejected here.
      const auto uri = containing_folder_uri(path);
      if (!uri) return call.reject(uri.error());
      launch(call, *uri);
    });
  });
}

}  // namespace cv
