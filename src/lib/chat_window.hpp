#pragma once
// The detachable friends and chat window.
#include "src/lib/command_args.hpp"
#include "src/platform/shell.hpp"

namespace cv {

result<Window*> ensure_chat_window(Shell& shell);
status chat_open(Shell& shell, const ChatOpen& request);
status chat_active(const std::string& fid);
bool chat_is_open(Shell& shell, const std::string& fid);
status chat_set_topmost(Shell& shell, bool on);

}  // namespace cv
