/*
 * Turns a page's call into one of the shell's own commands and sends back the answer. The name is
 * matched first, then the arguments are decoded into a variant, and only then does the switch run
 * the command's body. The region snip alone hands its call to a task that answers later; the other
 * commands are answered before the switch returns.
 */
#include "src/lib/commands.hpp"

#include "src/lib/chat_window.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/notify_window.hpp"
#include "src/lib/snip.hpp"
#include "src/lib/tray.hpp"
#include "src/lib/web_origin.hpp"

namespace cv {
namespace {

// Each std::get names the alternative decode_call has to produce for that command. A mismatch
// throws std::bad_variant_access, so the two must change together, and a new command needs its own
// case here or its call goes unanswered.
void run_command(Shell& shell, Command command, const DecodedCall& args, const Invocation& call) {
  switch (command) {
    case Command::wf_quit:
      wf_quit(shell);
      return call.resolve(nullptr);
    case Command::web_url:
      return call.resolve(web_url(shell.context().settings));
    case Command::chat_open:
      return call.settle(chat_open(shell, std::get<ChatOpen>(args)));
    case Command::notif_push:
      return call.settle(notif_push(shell, std::get<NotifCard>(args)));
    case Command::chat_active:
      return call.settle(chat_active(std::get<ChatFid>(args).fid));
    // The task copies the call, since it may still run after the reference passed in here has
    // ended; the shell is held by reference and has to outlive the task.
    case Command::snip_region:
      // It waits for a capture and for the user: off the main thread, answered from there.
      return shell.spawn_task([&shell, call] { snip_region(shell, call); });
    case Command::snip_submit:
      return call.settle(snip_submit(shell, std::get<SnipRect>(args)));
    case Command::snip_cancel:
      return call.settle(snip_cancel(shell));
    case Command::notif_layout:
      return call.settle(notif_layout(shell, std::get<NotifLayout>(args).count));
    case Command::chat_is_open:
      return call.resolve(chat_is_open(shell, std::get<ChatFid>(args).fid));
    case Command::set_tray_room:
      return call.settle(set_tray_room(shell, std::get<TrayRoom>(args)));
    case Command::set_tray_badge:
      return call.settle(set_tray_badge(shell, std::get<TrayBadge>(args).count));
    case Command::notif_navigate:
      return call.settle(notif_navigate(shell, std::get<NotifLink>(args).link));
    case Command::snip_take_image:
      return call.resolve_bytes(snip_take_image());
    case Command::chat_set_topmost:
      return call.settle(chat_set_topmost(shell, std::get<ChatTopmost>(args).on));
  }
}

}  // namespace

bool handle_invoke(Shell& shell, const Invocation& call) {
  const auto command = match_command(call.command());
  if (!command) return false;
  const auto args = decode_call(*command, call.args());
  // A decoding failure still counts as handled: the decoder's error is the answer and no command
  // body runs.
  if (!args) {
    call.reject(args.error());
    return true;
  }
  run_command(shell, *command, *args, call);
  return true;
}

}  // namespace cv
