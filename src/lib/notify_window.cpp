#include "src/lib/notify_window.hpp"

namespace cv {
namespace {
constexpr const char* kNotAvailable = "the notification window is not available in this build";
}

result<Window*> ensure_notify_window(Shell&) { return fail(kNotAvailable); }
status notif_push(Shell&, const NotifCard&) { return fail(kNotAvailable); }
status notif_layout(Shell&, std::int32_t) { return fail(kNotAvailable); }
status notif_navigate(Shell&, const std::string&) { return fail(kNotAvailable); }

}  // namespace cv
