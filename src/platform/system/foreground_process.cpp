#include "src/platform/system/foreground_process.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // XESetError: errors kept on one connection
#include <X11/extensions/XRes.h>

#include "src/platform/system/process_image.hpp"

namespace cv {
namespace {

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, CloseDisplay>;
struct FreeXData {
  void operator()(unsigned char* data) const { XFree(data); }
};

// A window may vanish between two requests, failing the second. Xlib hands such errors to
// one handler for the whole process (GDK's in the shell; Xlib's own default ends the
// process), so a hook on this connection keeps them here: the request just fails.
bool keep_errors_on(Display* display) {
  XExtCodes* codes = XAddExtension(display);
  if (!codes) return false;
  XESetError(display, codes->extension, [](Display*, xError*, XExtCodes*, int* reply_status) {
    *reply_status = 0;
    return 1;
  });
  return true;
}

// The first 32-bit item of a window's property: an error when the request failed (the
// window is gone), nothing when the window has no such property of that type.
result<std::optional<unsigned long>> first_item(Display* display, Window window, Atom property, Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actual_type, &actual_format,
                                        &count, &bytes_after, &data);
  std::unique_ptr<unsigned char, FreeXData> owned(data);
  if (status != Success) return fail("the window is gone");
  if (actual_type != type || actual_format != 32 || count == 0) return std::optional<unsigned long>();
  // Xlib widens 32-bit items to longs.
  return std::optional(*reinterpret_cast<unsigned long*>(data));
}

bool has_client_ids(Display* display) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  return XResQueryExtension(display, &event_base, &error_base) && XResQueryVersion(display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 2));
}

class X11ForegroundProcess final : public ForegroundProcess {
 public:
  explicit X11ForegroundProcess(DisplayHandle display)
      : display_(std::move(display)),
        active_window_(XInternAtom(display_.get(), "_NET_ACTIVE_WINDOW", False)),
        wm_pid_(XInternAtom(display_.get(), "_NET_WM_PID", False)),
        client_ids_(has_client_ids(display_.get())) {}

  std::optional<std::string> image_path() override {
    const auto window = first_item(display_.get(), DefaultRootWindow(display_.get()), active_window_, XA_WINDOW);
    if (!window || !*window || **window == None) return std::nullopt;
    const auto pid = window_pid(**window);
    if (!pid || *pid <= 0) return std::nullopt;
    return process_image_path(*pid);
  }

 private:
  std::optional<pid_t> window_pid(Window window) {
    const auto announced = first_item(display_.get(), window, wm_pid_, XA_CARDINAL);
    if (!announced) return std::nullopt;
    if (*announced) return static_cast<pid_t>(**announced);
    return client_pid(window);
  }

  // The pid the X server knows for the client that made the window: for programs that do
  // not announce their pid on the window.
  std::optional<pid_t> client_pid(Window window) {
    if (!client_ids_) return std::nullopt;
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display_.get(), 1, &spec, &count, &ids) != Success) return std::nullopt;
    std::optional<pid_t> pid;
    for (long i = 0; i < count && !pid; ++i) {
      if (const pid_t found = XResGetClientPid(&ids[i]); found > 0) pid = found;
    }
    XResClientIdsDestroy(count, ids);
    return pid;
  }

  DisplayHandle display_;
  Atom active_window_;
  Atom wm_pid_;
  bool client_ids_;
};

}  // namespace

result<std::unique_ptr<ForegroundProcess>> open_foreground_process() {
  DisplayHandle display(XOpenDisplay(nullptr));
  if (!display) return fail("cannot open the X display");
  if (!keep_errors_on(display.get())) return fail("cannot keep the X display's errors to itself");
  return std::unique_ptr<ForegroundProcess>(std::make_unique<X11ForegroundProcess>(std::move(display)));
}

}  // namespace cv
