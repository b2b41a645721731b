#include "src/lib/chat_window.hpp"

namespace cv {
namespace {
constexpr const char* kNotAvailable = "the chat window is not available in this build";
}

result<Window*> ensure_chat_window(Shell&) { return fail(kNotAvailable); }
status chat_open(Shell&, const ChatOpen&) { return fail(kNotAvailable); }
status chat_active(const std::string&) { return fail(kNotAvailable); }
bool chat_is_open(Shell&, const std::string&) { return false; }
status chat_set_topmost(Shell&, bool) { return fail(kNotAvailable); }

}  // namespace cv
