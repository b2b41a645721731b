#pragma once
// The shell's fifteen own commands: matching a page's command name and decoding its
// arguments strictly, before any command body runs.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/common/json_args.hpp"
#include "src/common/result.hpp"

namespace cv {

// In the order of `command_names::own`.
enum class Command {
  wf_quit,
  web_url,
  chat_open,
  notif_push,
  chat_active,
  snip_region,
  snip_submit,
  snip_cancel,
  notif_layout,
  chat_is_open,
  set_tray_room,
  set_tray_badge,
  notif_navigate,
  snip_take_image,
  chat_set_topmost,
};

std::string_view command_name(Command command);

// Exact bytes only: no case folding, no trimming.
std::optional<Command> match_command(std::string_view name);

// What each command's body receives.
struct NoArgs {
  bool operator==(const NoArgs&) const = default;
};
struct NotifCard {
  std::string title, body, kind, link;
  bool operator==(const NotifCard&) const = default;
};
struct SnipRect {
  std::uint32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const SnipRect&) const = default;
};
struct TrayRoom {
  std::string label, code;
  bool operator==(const TrayRoom&) const = default;
};
struct TrayBadge {
  std::uint32_t count = 0;
  bool operator==(const TrayBadge&) const = default;
};
struct ChatOpen {
  std::string fid;
  std::optional<std::string> view;
  bool operator==(const ChatOpen&) const = default;
};
struct ChatFid {  // chat_active, chat_is_open
  std::string fid;
  bool operator==(const ChatFid&) const = default;
};
struct NotifLayout {
  std::int32_t count = 0;
  bool operator==(const NotifLayout&) const = default;
};
struct NotifLink {  // notif_navigate
  std::string link;
  bool operator==(const NotifLink&) const = default;
};
struct ChatTopmost {
  bool on = false;
  bool operator==(const ChatTopmost&) const = default;
};

using DecodedCall = std::variant<NoArgs, NotifCard, SnipRect, TrayRoom, TrayBadge, ChatOpen, ChatFid, NotifLayout,
                                 NotifLink, ChatTopmost>;

// `args` is null when the page sent raw bytes rather than JSON. Arguments are decoded in
// the command's order and the first failure is the answer; unknown keys are ignored.
result<DecodedCall> decode_call(Command command, const nlohmann::json* args);

}  // namespace cv
