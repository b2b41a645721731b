// A page's download never writes on its own: the user chooses the file in the desktop's
// save dialog, and a dialog closed without a choice cancels the download. Where no dialog
// can be shown (no window, or one the user cannot see) the download is refused.
#include <memory>
#include <string>

#include "src/platform/log.hpp"
#include "src/platform/webkit/shell_impl.hpp"

namespace cv {
namespace {

constexpr const char* kSaveTitle = "保存下载的文件";

// The download waits for its destination while the dialog is up; both live until the answer.
struct SaveQuestion {
  gobject_ptr<WebKitDownload> download;
  gobject_ptr<GtkFileChooserNative> dialog;
};

GtkWindow* visible_window_of(WebKitDownload* download) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (!view) return nullptr;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return GTK_IS_WINDOW(toplevel) && gtk_widget_get_visible(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

void on_answer(GtkNativeDialog*, gint response, gpointer data) {
  std::unique_ptr<SaveQuestion> question(static_cast<SaveQuestion*>(data));
  WebKitDownload* download = question->download.get();
  const std::string path = response == GTK_RESPONSE_ACCEPT
                               ? take_string(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(question->dialog.get())))
                               : std::string();
  if (path.empty()) return webkit_download_cancel(download);
  // The dialog has asked before replacing a file.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, path.c_str());
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer) {
  GtkWindow* parent = visible_window_of(download);
  if (!parent) {
    log().write("download", LogLevel::warn, "refused a download from a window the user cannot see");
    webkit_download_cancel(download);
    return TRUE;
  }
  auto* question = new SaveQuestion{
      ref_object(download),
      gobject_ptr<GtkFileChooserNative>(
          gtk_file_chooser_native_new(kSaveTitle, parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr)),
  };
  auto* chooser = GTK_FILE_CHOOSER(question->dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    gtk_file_chooser_set_current_folder(chooser, folder);
  }
  if (suggested_name && *suggested_name) gtk_file_chooser_set_current_name(chooser, suggested_name);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(question->dialog.get()), TRUE);
  g_signal_connect(question->dialog.get(), "response", G_CALLBACK(on_answer), question);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(question->dialog.get()));
  return TRUE;  // the destination follows when the user answers
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

void ask_before_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace cv
