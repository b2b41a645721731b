// The scripts the shell runs in its pages carry text from outside: a room code from a page,
// the service origin from the environment. Run in a real script engine, each must hand
// that text over unchanged, whatever characters it holds.
#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <nlohmann/json.hpp>

#include "src/lib/chat_rules.hpp"
#include "src/lib/tray_menu_model.hpp"
#include "src/platform/handles.hpp"

namespace cv {
namespace {

using nlohmann::json;

// Stands in for the page objects the scripts touch and records what reaches them.
constexpr const char* kPageStandIn = R"(
  var seen = [];
  function CustomEvent(type, init) { this.type = type; this.detail = init ? init.detail : null; }
  var window = { dispatchEvent: function (event) { seen.push([event.type, event.detail]); } };
  var location = { replace: function (address) { seen.push(['replace', address]); } };
)";

// What the page saw, or the script's error text.
json run_in_page(const std::string& script) {
  gobject_ptr<JSCContext> context(jsc_context_new());
  gobject_ptr<JSCValue> stand_in(jsc_context_evaluate(context.get(), kPageStandIn, -1));
  gobject_ptr<JSCValue> ran(jsc_context_evaluate(context.get(), script.c_str(), -1));
  if (JSCException* error = jsc_context_get_exception(context.get()))
    return json{{"error", jsc_exception_get_message(error)}};
  gobject_ptr<JSCValue> seen(jsc_context_evaluate(context.get(), "JSON.stringify(seen)", -1));
  return json::parse(take_string(jsc_value_to_string(seen.get())));
}

const std::string awkward[] = {
    "ABC123",
    "",
    "a\\b",
    "it's",
    "\\'",
    "line\nbreak",
    "\r\n",
    "\"quoted\"",
    "</script><script>x()</script>",
    "${x}`",
    "\xE2\x80\xA8 and \xE2\x80\xA9",
    "房间",
    std::string("nul\0byte", 8),
    "' }); alert(1); ({ a: '",
};

TEST(PageScripts, TrayRoomCodeReachesTheEventDetailUnchanged) {
  for (const auto& code : awkward) {
    EXPECT_EQ(run_in_page(tray_room_script(code)), json::array({json::array({"app://tray-room", code})})) << code;
  }
}

TEST(PageScripts, ChatAddressReachesLocationReplaceUnchanged) {
  for (const auto& text : awkward) {
    const std::string target = chat_page_url("http://svc.example/" + text, ChatOpen{"ab-12", std::nullopt});
    EXPECT_EQ(run_in_page(replace_location_script(target)), json::array({json::array({"replace", target})})) << text;
  }
}

TEST(PageScripts, NotificationAndSettingsEvents) {
  EXPECT_EQ(run_in_page(std::string(open_notifications_script)),
            json::array({json::array({"app://open-notifications", nullptr})}));
  EXPECT_EQ(run_in_page(std::string(open_settings_script)),
            json::array({json::array({"app://open-settings", nullptr})}));
}

}  // namespace
}  // namespace cv
