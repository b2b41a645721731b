#include "src/lib/command_args.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace cv {
namespace {

using nlohmann::json;

TEST(MatchCommand, ExactBytesOnly) {
  EXPECT_EQ(match_command("chat_set_topmost"), Command::chat_set_topmost);
  using namespace std::string_view_literals;
  for (auto name : {"WF_QUIT"sv, "Wf_quit"sv, "wf_quit "sv, " wf_quit"sv, "wf-quit"sv, "wf_qui"sv, "wf_quitt"sv, ""sv,
                    "chat_set_topmost_"sv, "set_tray_badgE"sv, "wf_quit\0"sv, "window.show"sv, "snip_regio"sv})
    EXPECT_FALSE(match_command(name)) << name;
}

struct DecodeCase {
  Command command;
  const char* args;  // JSON text; nullptr stands for a raw-bytes payload
  DecodedCall expected;
  const char* error;  // nullptr when the call decodes
};

// Floats are refused even without a fraction (2.0): the JSON parser keeps no record of how
// a number was written, so "integers only" can only be kept by refusing every float.
const DecodeCase decode_cases[] = {
    {Command::set_tray_badge, R"({"count":0})", TrayBadge{0}, nullptr},
    {Command::set_tray_badge, R"({"count":4294967295})", TrayBadge{4294967295u}, nullptr},
    {Command::set_tray_badge,
     R"({"count":4294967296})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid value: integer 4294967296, expected u32"},
    {Command::set_tray_badge,
     R"({"count":-1})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid value: integer -1, expected u32"},
    {Command::set_tray_badge,
     R"({"count":2.5})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid type: floating point 2.5, expected u32"},
    {Command::set_tray_badge,
     R"({"count":2.0})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid type: floating point 2.0, expected u32"},
    {Command::set_tray_badge,
     R"({"count":1e3})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid type: floating point 1000.0, expected u32"},
    {Command::set_tray_badge,
     R"({"count":"3"})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid type: string \"3\", expected u32"},
    {Command::set_tray_badge,
     R"({"count":null})",
     {},
     "invalid args `count` for command `set_tray_badge`: invalid type: null, expected u32"},
    {Command::set_tray_badge, R"({})", {}, "command set_tray_badge missing required key count"},
    {Command::set_tray_badge, R"({"Count":1})", {}, "command set_tray_badge missing required key count"},
    {Command::set_tray_badge, nullptr, {}, "invalid args for command `set_tray_badge`: expected a JSON object"},
    {Command::set_tray_badge, R"([1])", {}, "invalid args for command `set_tray_badge`: expected a JSON object"},
    {Command::notif_layout, R"({"count":-3})", NotifLayout{-3}, nullptr},
    {Command::notif_layout, R"({"count":-2147483648})", NotifLayout{-2147483647 - 1}, nullptr},
    {Command::notif_layout, R"({"count":2147483647})", NotifLayout{2147483647}, nullptr},
    {Command::notif_layout,
     R"({"count":2147483648})",
     {},
     "invalid args `count` for command `notif_layout`: invalid value: integer 2147483648, expected i32"},
    {Command::notif_layout,
     R"({"count":-2147483649})",
     {},
     "invalid args `count` for command `notif_layout`: invalid value: integer -2147483649, expected i32"},
    {Command::notif_layout,
     R"({"count":2.5})",
     {},
     "invalid args `count` for command `notif_layout`: invalid type: floating point 2.5, expected i32"},
    {Command::chat_open, R"({"fid":"u1"})", ChatOpen{"u1", std::nullopt}, nullptr},
    {Command::chat_open, R"({"fid":"u1","view":null})", ChatOpen{"u1", std::nullopt}, nullptr},
    {Command::chat_open, R"({"fid":"u1","view":"friends","extra":1})", ChatOpen{"u1", "friends"}, nullptr},
    {Command::chat_open, R"({"fid":" u1 ","view":""})", ChatOpen{" u1 ", ""}, nullptr},
    {Command::chat_open,
     R"({"fid":"u1","view":3})",
     {},
     "invalid args `view` for command `chat_open`: invalid type: integer 3, expected a string or null"},
    {Command::chat_open,
     R"({"fid":7})",
     {},
     "invalid args `fid` for command `chat_open`: invalid type: integer 7, expected a string"},
    {Command::chat_open, R"({"view":"x"})", {}, "command chat_open missing required key fid"},
    {Command::chat_set_topmost, R"({"on":true})", ChatTopmost{true}, nullptr},
    {Command::chat_set_topmost,
     R"({"on":1})",
     {},
     "invalid args `on` for command `chat_set_topmost`: invalid type: integer 1, expected a boolean"},
    {Command::chat_set_topmost,
     R"({"on":"true"})",
     {},
     "invalid args `on` for command `chat_set_topmost`: invalid type: string \"true\", expected a boolean"},
    {Command::notif_push, R"({"title":"t","body":"b","kind":"friend","link":"/x"})",
     NotifCard{"t", "b", "friend", "/x"}, nullptr},
    // first failure in argument order wins
    {Command::notif_push, R"({"title":"t","kind":1})", {}, "command notif_push missing required key body"},
    {Command::notif_push,
     R"({"title":[],"body":1})",
     {},
     "invalid args `title` for command `notif_push`: invalid type: sequence, expected a string"},
    {Command::snip_submit, R"({"x":1,"y":2,"w":3,"h":4})", SnipRect{1, 2, 3, 4}, nullptr},
    {Command::snip_submit,
     R"({"x":1,"y":-2,"w":{}})",
     {},
     "invalid args `y` for command `snip_submit`: invalid value: integer -2, expected u32"},
    {Command::snip_submit,
     R"({"x":1,"y":2,"w":{},"h":false})",
     {},
     "invalid args `w` for command `snip_submit`: invalid type: map, expected u32"},
    {Command::set_tray_room, R"({"label":"房间","code":"AB12"})", TrayRoom{"房间", "AB12"}, nullptr},
    {Command::set_tray_room,
     R"({"label":"x","code":false})",
     {},
     "invalid args `code` for command `set_tray_room`: invalid type: boolean `false`, expected a string"},
    {Command::chat_active, R"({"fid":"u2"})", ChatFid{"u2"}, nullptr},
    {Command::chat_is_open, R"({})", {}, "command chat_is_open missing required key fid"},
    {Command::notif_navigate, R"({"link":"/team/AB12"})", NotifLink{"/team/AB12"}, nullptr},
    {Command::notif_navigate, nullptr, {}, "invalid args for command `notif_navigate`: expected a JSON object"},
    // commands without arguments take any payload, raw bytes included
    {Command::wf_quit, nullptr, NoArgs{}, nullptr},
    {Command::snip_take_image, R"("x")", NoArgs{}, nullptr},
    {Command::snip_region, R"({"anything":1})", NoArgs{}, nullptr},
    {Command::web_url, R"(null)", NoArgs{}, nullptr},
    {Command::snip_cancel, R"([])", NoArgs{}, nullptr},
};

TEST(DecodeCall, Table) {
  for (const auto& c : decode_cases) {
    const json args = c.args ? json::parse(c.args) : json();
    const auto r = decode_call(c.command, c.args ? &args : nullptr);
    const auto context = std::string(command_name(c.command)) + " " + (c.args ? c.args : "<raw bytes>");
    EXPECT_EQ(r.ok() ? "ok" : r.error(), c.error ? c.error : "ok") << context;
    if (r.ok()) {
      EXPECT_TRUE(*r == c.expected) << context;
    }
  }
}

}  // namespace
}  // namespace cv
