#pragma once
// The detachable friends and chat window.
#include "src/lib/command_args.hpp"
#include "src/platform/shell.hpp"

namespace cv {

// The window, built if missing, with its page loading or loaded.
result<Window*> ensure_chat_window(Shell& shell);
// Builds the window, if missing, without loading its page: start_page() or any use loads it.
void prepare_chat_window(Shell& shell);
status chat_open(Shell& shell, const ChatOpen& request);
status chat_active(const std::string& fid);
bool chat_is_open(Shell& shell, const std::string& fid);
status chat_set_topmost(Shell& shell, bool on);

}  // namespace cv
