#include "src/lib/command_args.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "config/command_names.hpp"

namespace cv {
namespace {

using command_names::own;
using nlohmann::json;

constexpr std::size_t shortest_name = 7, longest_name = 16, most_per_length = 4;

// Candidates per name length, so a name is compared in full only with names as long as it.
constexpr auto by_length = [] {
  std::array<std::array<int, most_per_length>, longest_name + 1> buckets{};
  for (auto& bucket : buckets) bucket.fill(-1);
  for (std::size_t i = 0; i < own.size(); ++i) {
    auto& bucket = buckets[own[i].size()];
    std::size_t slot = 0;
    while (bucket[slot] != -1) ++slot;
    bucket[slot] = static_cast<int>(i);
  }
  return buckets;
}();

// Reads one command's arguments in order; after the first failure it only hands out
// defaults, so the first failure is the one reported.
class ArgReader {
 public:
  ArgReader(Command command, const json* args) : name_(command_name(command)), args_(args) {}

  std::string text(const char* key) { return read(key, decode_text, true); }
  std::optional<std::string> optional_text(const char* key) { return read(key, decode_optional_text, false); }
  std::uint32_t u32(const char* key) { return read(key, decode_u32, true); }
  std::int32_t i32(const char* key) { return read(key, decode_i32, true); }
  bool boolean(const char* key) { return read(key, decode_bool, true); }

  template <class T>
  result<DecodedCall> finish(T call) const {
    if (error_) return fail(*error_);
    return DecodedCall{std::move(call)};
  }

 private:
  template <class T>
  T read(const char* key, result<T> (*decode)(const json&), bool required) {
    if (error_) return T{};
    if (!args_ || !args_->is_object()) {
      error_ = not_an_object_error(name_);
      return T{};
    }
    const auto it = args_->find(key);
    if (it == args_->end()) {
      if (required) error_ = missing_key_error(name_, key);
      return T{};
    }
    auto decoded = decode(*it);
    if (!decoded) {
      error_ = invalid_arg_error(name_, key, decoded.error());
      return T{};
    }
    return std::move(*decoded);
  }

  std::string name_;
  const json* args_;
  std::optional<std::string> error_;
};

}  // namespace

std::string_view command_name(Command command) { return own[static_cast<std::size_t>(command)]; }

std::optional<Command> match_command(std::string_view name) {
  if (name.size() < shortest_name || name.size() > longest_name) return std::nullopt;
  for (int index : by_length[name.size()])
    if (index >= 0 && own[static_cast<std::size_t>(index)] == name) return static_cast<Command>(index);
  return std::nullopt;
}

result<DecodedCall> decode_call(Command command, const json* args) {
  ArgReader r(command, args);
  switch (command) {
    case Command::chat_open:
      return r.finish(ChatOpen{r.text("fid"), r.optional_text("view")});
    case Command::notif_push:
      return r.finish(NotifCard{r.text("title"), r.text("body"), r.text("kind"), r.text("link")});
    case Command::chat_active:
    case Command::chat_is_open:
      return r.finish(ChatFid{r.text("fid")});
    case Command::snip_submit:
      return r.finish(SnipRect{r.u32("x"), r.u32("y"), r.u32("w"), r.u32("h")});
    case Command::notif_layout:
      return r.finish(NotifLayout{r.i32("count")});
    case Command::set_tray_room:
      return r.finish(TrayRoom{r.text("label"), r.text("code")});
    case Command::set_tray_badge:
      return r.finish(TrayBadge{r.u32("count")});
    case Command::notif_navigate:
      return r.finish(NotifLink{r.text("link")});
    case Command::chat_set_topmost:
      return r.finish(ChatTopmost{r.boolean("on")});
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
