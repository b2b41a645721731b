/*
 * Turns a command's name into its enumerator and back, and its JSON arguments into the struct that
 * belongs to it. Both name conversions rest on one rule, checked at compile time: an enumerator's
 * value is the index of its name in the list. A caller matches the name first, then passes the
 * command to decode_call, which reads the fields through an ArgReader and returns the decoded call
 * or an error.
 */
#include "src/lib/command_args.hpp"

#include <algorithm>

#include "config/command_names.hpp"
#include "src/platform/commands/arg_reader.hpp"

namespace cv {
namespace {

using command_names::own;

// Each enumerator's own spelling, so that the enum and the name list cannot drift apart
// unnoticed: a command added, dropped or moved in one place only does not build.
#define CV_SPELLED(name) \
  case Command::name:    \
    return #name;
// It is constexpr so that the static_assert below can run it. A value without an enumerator falls
// out of the switch and gives an empty text, which the check uses to find the end of the enum.
constexpr std::string_view spelling(Command command) {
  switch (command) {
    CV_SPELLED(wf_quit)
    CV_SPELLED(web_url)
    CV_SPELLED(chat_open)
    CV_SPELLED(notif_push)
    CV_SPELLED(chat_active)
    CV_SPELLED(snip_region)
    CV_SPELLED(snip_submit)
    CV_SPELLED(snip_cancel)
    CV_SPELLED(notif_layout)
    CV_SPELLED(chat_is_open)
    CV_SPELLED(set_tray_room)
    CV_SPELLED(set_tray_badge)
    CV_SPELLED(notif_navigate)
    CV_SPELLED(snip_take_image)
    CV_SPELLED(chat_set_topmost)
  }
  return {};
}
#undef CV_SPELLED

constexpr bool enum_follows_name_list() {
  for (std::size_t i = 0; i < own.size(); ++i)
    if (spelling(static_cast<Command>(i)) != own[i]) return false;
  // The value just past the list must have no spelling; otherwise an enumerator spelled above but
  // absent from the list would pass the loop unnoticed.
  return spelling(static_cast<Command>(own.size())).empty();
}
static_assert(enum_follows_name_list(), "Command must list the names of command_names::own in their order");

}  // namespace

std::string_view command_name(Command command) {
  // The index is not checked, so command must be a real enumerator, such as one from
  // match_command.
  return own[static_cast<std::size_t>(command)];
}

std::optional<Command> match_command(std::string_view name) {
  const auto found = std::ranges::find(own, name);
  if (found == own.end()) return std::nullopt;
  // The position is the enumerator's value: the name at index 2 becomes the command numbered 2.
  // The match is exact, case included.
  return static_cast<Command>(found - own.begin());
}

result<DecodedCall> decode_call(Command command, const nlohmann::json* args) {
  ArgReader r(command_name(command), args);
  switch (command) {
    case Command::chat_open:
      // The reads inside the braces run left to right, and all of them before finish is entered,
      // so finish can account for every field. The other cases with arguments follow the same
      // pattern.
      return r.finish<DecodedCall>(ChatOpen{r.text("fid"), r.optional_text("view")});
    case Command::notif_push:
      return r.finish<DecodedCall>(NotifCard{r.text("title"), r.text("body"), r.text("kind"), r.text("link")});
    case Command::chat_active:
    case Command::chat_is_open:
      return r.finish<DecodedCall>(ChatFid{r.text("fid")});
    case Command::snip_submit:
      return r.finish<DecodedCall>(SnipRect{r.u32("x"), r.u32("y"), r.u32("w"), r.u32("h")});
    case Command::notif_layout:
      return r.finish<DecodedCall>(NotifLayout{r.i32("count")});
    case Command::set_tray_room:
      return r.finish<DecodedCall>(TrayRoom{r.text("label"), r.text("code")});
    case Command::set_tray_badge:
      return r.finish<DecodedCall>(TrayBadge{r.u32("count")});
    case Command::notif_navigate:
      return r.finish<DecodedCall>(NotifLink{r.text("link")});
    case Command::chat_set_topmost:
      return r.finish<DecodedCall>(ChatTopmost{r.boolean("on")});
    // These commands take no arguments: no field is read and finish is not called, so the answer
    // is NoArgs whatever args holds.
    case Command::wf_quit:
    case Command::web_url:
    case Command::snip_region:
    case Command::snip_cancel:
    case Command::snip_take_image:
      break;
  }
  return DecodedCall{NoArgs{}};
}

}  // namespace cv
