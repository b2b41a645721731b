#include "src/lib/snip.hpp"

namespace cv {
namespace {
constexpr const char* kNotAvailable = "the screen snip is not available in this build";
}

void snip_region(Shell&, const Invocation& call) { call.reject(kNotAvailable); }
status snip_submit(Shell&, const SnipRect&) { return fail(kNotAvailable); }
status snip_cancel(Shell&) { return fail(kNotAvailable); }
std::vector<std::uint8_t> snip_take_image() { return {}; }
void cancel_pending_snip() {}

}  // namespace cv
