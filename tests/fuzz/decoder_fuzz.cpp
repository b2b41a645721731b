// Feeds arbitrary names and payloads to the command matcher and argument decoder.
// Invariants: nothing throws; a matched name is byte-identical to a command name; a
// decoded call holds exactly the JSON values the page sent, of the right JSON kind; a
// refusal is one of the three refusal texts and names the command.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "src/lib/command_args.hpp"

namespace {

using nlohmann::json;

template <class... F>
struct overloaded : F... {
  using F::operator()...;
};
template <class... F>
overloaded(F...) -> overloaded<F...>;

// The decoded call written back as the argument object it must have come from.
json as_args(const cv::DecodedCall& call) {
  return std::visit(overloaded{
                        [](const cv::NoArgs&) { return json::object(); },
                        [](const cv::NotifCard& c) {
                          return json{{"title", c.title}, {"body", c.body}, {"kind", c.kind}, {"link", c.link}};
                        },
                        [](const cv::SnipRect& c) {
                          return json{{"x", c.x}, {"y", c.y}, {"w", c.w}, {"h", c.h}};
                        },
                        [](const cv::TrayRoom& c) {
                          return json{{"label", c.label}, {"code", c.code}};
                        },
                        [](const cv::TrayBadge& c) {
                          return json{{"count", c.count}};
                        },
                        [](const cv::ChatOpen& c) {
                          return c.view ? json{{"fid", c.fid}, {"view", *c.view}} : json{{"fid", c.fid}};
                        },
                        [](const cv::ChatFid& c) {
                          return json{{"fid", c.fid}};
                        },
                        [](const cv::NotifLayout& c) {
                          return json{{"count", c.count}};
                        },
                        [](const cv::NotifLink& c) {
                          return json{{"link", c.link}};
                        },
                        [](const cv::ChatTopmost& c) {
                          return json{{"on", c.on}};
                        },
                    },
                    call);
}

bool same_kind(const json& a, const json& b) {
  if (a.is_number_integer() || b.is_number_integer()) return a.is_number_integer() && b.is_number_integer();
  return a.type() == b.type();
}

void check(bool condition) {
  if (!condition) std::abort();
}

void check_decoded(const json* sent, const cv::DecodedCall& call) {
  const json expected = as_args(call);
  if (expected.empty()) return;
  check(sent && sent->is_object());
  for (const auto& [key, value] : expected.items()) {
    const auto it = sent->find(key);
    check(it != sent->end() && *it == value && same_kind(*it, value));
  }
  // an absent optional view means the page sent none or null
  if (std::holds_alternative<cv::ChatOpen>(call) && !expected.contains("view"))
    check(!sent->contains("view") || sent->at("view").is_null());
}

void check_refusal(std::string_view name, const std::string& error) {
  const bool known = error.starts_with("command " + std::string(name) + " missing required key ") ||
                     error.starts_with("invalid args `") ||
                     error == "invalid args for command `" + std::string(name) + "`: expected a JSON object";
  check(known && error.find(name) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (const auto matched = cv::match_command(input)) check(cv::command_name(*matched) == input);
  if (size == 0) return 0;

  const auto command = static_cast<cv::Command>(data[0] % 15);
  const auto payload = input.substr(1);
  const json parsed = json::parse(payload, nullptr, false);
  const json* args = parsed.is_discarded() ? nullptr : &parsed;

  const auto decoded = cv::decode_call(command, args);
  if (decoded) {
    check_decoded(args, *decoded);
    const auto again = cv::decode_call(command, args);
    check(again && *again == *decoded);
  } else {
    check_refusal(cv::command_name(command), decoded.error());
  }
  return 0;
}
