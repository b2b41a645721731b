#include "src/lib/tray.hpp"

namespace cv {
namespace {
constexpr const char* kNotAvailable = "the tray is not available in this build";
}

// Until the tray module arrives the shell runs without one; building "nothing" succeeds.
status create_tray(Shell&) { return ok(); }
status set_tray_room(Shell&, const TrayRoom&) { return fail(kNotAvailable); }
status set_tray_badge(Shell&, std::uint32_t) { return fail(kNotAvailable); }

}  // namespace cv
