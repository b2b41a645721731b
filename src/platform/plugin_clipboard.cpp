// Reads the clipboard's text for the main page's room-code watch. Writing is not granted
// to pages, so only reading is offered.
#include <gtk/gtk.h>

#include "src/platform/plugins.hpp"

namespace cv {
namespace {

class ClipboardPlugin : public Plugin {
 public:
  std::string_view name() const override { return "clipboard"; }

  status init(Shell& shell) override {
    // The owner of the selection answers asynchronously; the main loop keeps running.
    shell.register_command("clipboard.read_text", [](const Invocation& call) {
      gtk_clipboard_request_text(
          gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
          [](GtkClipboard*, const gchar* text, gpointer data) {
            std::unique_ptr<Invocation> call(static_cast<Invocation*>(data));
            call->resolve(text ? nlohmann::json(text) : nlohmann::json());
          },
          new Invocation(call));
    });
    return ok();
  }
};

}  // namespace

std::unique_ptr<Plugin> clipboard_plugin() { return std::make_unique<ClipboardPlugin>(); }

}  // namespace cv
