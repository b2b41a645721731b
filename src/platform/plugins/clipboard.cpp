// Reads the clipboard's text for the main page's room-code watch. Writing is not granted
// to pages, so only reading is offered.
#include <gtk/gtk.h>

#include "src/platform/plugins.hpp"

namespace cv {

std::unique_ptr<Plugin> clipboard_plugin() {
  return stateless_plugin("clipboard", [](Shell& shell) {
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
  });
}

}  // namespace cv
