// A page call from its message to its answer, without a display: the built-in grants, the
// dispatcher, the shell's own commands and stand-in plug-in bodies that misbehave.
#include <gtest/gtest.h>

#include <stdexcept>

#include "config/app_context.hpp"
#include "config/embedded_assets.hpp"
#include "src/lib/commands.hpp"
#include "src/platform/assets/one_shot_bytes.hpp"
#include "src/platform/dispatcher.hpp"
#include "src/platform/local_origin.hpp"

namespace cv {
namespace {

using nlohmann::json;

// Writes the one answer a call gets as "answer: <json>" or "reject: <text>".
class Recorder : public ReplyChannel {
 public:
  explicit Recorder(std::string& out) : out_(out) {}
  void answer(std::string text, bool is_error) override { out_ = (is_error ? "reject: " : "answer: ") + text; }

 private:
  std::string& out_;
};

struct Call {
  const char* label;
  const char* frame_url;
  bool top;
  const char* command;
  const char* args;  // JSON text; nullptr stands for raw bytes
  const char* expected;
};

constexpr const char* main_page = "app://localhost/index.html";
constexpr const char* dev_page = "http://127.0.0.1:5173/team";
constexpr const char* snip_page = "app://localhost/snip.html";

const Call calls[] = {
    // the shell's own commands: grant, then name, then decoding, then the body
    {"main", main_page, true, "chat_is_open", R"({"fid":"u1"})", "answer: false"},
    {"notify", dev_page, true, "chat_is_open", R"({"fid":"u1"})", "answer: false"},
    {"main", main_page, true, "chat_is_open", R"({"fid":1})",
     "reject: invalid args `fid` for command `chat_is_open`: invalid type: integer 1, expected a string"},
    {"main", main_page, true, "chat_is_open", nullptr,
     "reject: invalid args for command `chat_is_open`: expected a JSON object"},
    {"main", main_page, true, "notif_push", R"({"title":"t"})", "reject: command notif_push missing required key body"},
    // nothing is pending: only a leftover overlay would close
    {"snip", snip_page, true, "snip_cancel", "{}", "answer: null"},
    // the grant comes before the name and the arguments
    {"main", "https://elsewhere.example/", true, "chat_is_open", R"({"fid":1})",
     "reject: Command chat_is_open not allowed by ACL"},
    {"main", main_page, false, "chat_is_open", R"({"fid":"u1"})", "reject: Command chat_is_open not allowed by ACL"},
    {"settings", main_page, true, "chat_is_open", R"({"fid":"u1"})", "reject: Command chat_is_open not allowed by ACL"},
    {"snip", snip_page, true, "chat_is_open", R"({"fid":"u1"})", "reject: Command chat_is_open not allowed by ACL"},
    {"main", main_page, true, "snip_cancel", "{}", "reject: Command snip_cancel not allowed by ACL"},
    {"main", main_page, true, "no_such_command", "{}", "reject: Command no_such_command not allowed by ACL"},
    // granted, but no body has the name
    {"main", main_page, true, "menu.create", "{}", "reject: command menu.create not found"},
    // plug-in bodies that go wrong still settle the call
    {"main", main_page, true, "log.write", "{}", "reject: the disk is full"},
    {"main", main_page, true, "path.join", "{}", "reject: command path.join failed"},
    {"main", main_page, true, "store.get", "{}", "answer: \"caf\xEF\xBF\xBD\""},
    {"main", main_page, true, "opener.open_url", "{}", "reject: command opener.open_url ended without an answer"},
    {"main", main_page, true, "store.set", "{}", "answer: 1"},
};

class Dispatch : public testing::Test {
 protected:
  Dispatch() : context_(build_app_context(embedded_assets(), embedded_page_api_scripts(), Settings(), "")) {
    dispatcher_.set_own_commands([this](const Invocation& call) { return handle_invoke(shell_, call); });
    dispatcher_.add("log.write", [](const Invocation&) { throw std::runtime_error("the disk is full"); });
    dispatcher_.add("path.join", [](const Invocation&) { throw 42; });
    dispatcher_.add("store.get", [](const Invocation& call) { call.resolve("caf\xE9"); });
    dispatcher_.add("opener.open_url", [](const Invocation&) {});
    // The answer a body gave before it threw is the one the page gets.
    dispatcher_.add("store.set", [](const Invocation& call) {
      call.resolve(1);
      throw std::runtime_error("too late");
    });
  }

  std::string run(const Call& c) {
    std::string answer = "<none>";
    std::optional<json> args;
    if (c.args) args = json::parse(c.args);
    dispatcher_.dispatch(context_.permissions, Invocation(c.command, std::move(args), {c.label, c.frame_url, c.top},
                                                          std::make_unique<Recorder>(answer), bytes_));
    return answer;
  }

  AppContext context_;
  Shell shell_;
  OneShotBytes bytes_;
  Dispatcher dispatcher_;
};

TEST_F(Dispatch, EveryCallSettlesWithItsAnswer) {
  for (const auto& c : calls) {
    EXPECT_EQ(run(c), c.expected) << c.label << " " << c.frame_url << (c.top ? "" : " (frame)") << " " << c.command
                                  << " " << (c.args ? c.args : "<raw bytes>");
  }
}

// Raw bytes wait on the embedded origin; the answer is their address, which the bridge
// tells from JSON by its start.
TEST_F(Dispatch, AnswersRawBytesWithTheAddressTheyWaitAt) {
  dispatcher_.add("http.read_body", [](const Invocation& call) { call.resolve_bytes({0, 1, 255}); });
  const std::string answer = run({"main", main_page, true, "http.read_body", "{}", nullptr});
  const std::string start = "answer: " + std::string(local_origin);
  ASSERT_TRUE(answer.starts_with(start)) << answer;
  EXPECT_EQ(bytes_.take(answer.substr(start.size())), (std::vector<std::uint8_t>{0, 1, 255}));
}

}  // namespace
}  // namespace cv
