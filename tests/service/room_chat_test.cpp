// A custom room's chat and mutes, the member-status relay and the warframe list, over real
// HTTP with the room's event stream.
#include <gtest/gtest.h>

#include "rooms_support.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::status_of;

class RoomChat : public testing::RoomsTest {
 protected:
  httplib::Result say(Player& who, const std::string& code, const std::string& text) {
    return act(who, code, "messages", {{"body", text}});
  }
  json page(Player& who, const std::string& path) { return body_of(who.client.get(path)); }
};

// Checks one set of messages twice: live, as frames on both streams, and afterwards, as pages read
// back over HTTP.
TEST_F(RoomChat, EveryListenerAndTheSenderGetEachMessageAndPagesReadBack) {
  Player host = player("Talker");
  Player mate = player("Hearer");
  std::string code = create_room(host, {{"kind", "custom"}, {"era", "钢铁"}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  auto to_host = stream(host, code);
  auto to_mate = stream(mate, code);
  // Their opening states say both listen before anything is said.
  ASSERT_TRUE(to_host->next_of("state"));
  ASSERT_TRUE(to_mate->next_of("state"));
  // 250 characters are over the limit, so the message is accepted but stored with only its first
  // 200.
  std::string long_text(250, 'x');
  for (const std::string& text : {std::string("大家好"), std::string("  人齐开车  "), long_text}) {
    auto sent = say(host, code, text);
    ASSERT_EQ(status_of(sent), 200) << sent->body;
    json message = body_of(sent)["message"];
    // The sender's own stream gets the frame too, and the frame must equal the message in the POST
    // answer, so both show the trimmed and cut text.
    for (auto* listener : {to_host.get(), to_mate.get()}) {
      auto frame = listener->next_of("chat");
      ASSERT_TRUE(frame);
      EXPECT_EQ(json::parse(frame->data)["message"], message);
    }
  }
  json all = page(mate, "/api/team/rooms/" + code + "/messages?limit=50");
  ASSERT_EQ(all["messages"].size(), 3u);
  // The limit of 50 is more than the three messages, so the page holds them all and says it is
  // full.
  EXPECT_EQ(all["full"], true);
  EXPECT_EQ(all["messages"][0]["body"], "大家好") << "oldest first";
  EXPECT_EQ(all["messages"][1]["body"], "人齐开车") << "trimmed";
  EXPECT_EQ(all["messages"][2]["body"].get<std::string>().size(), 200u) << "cut to 200 characters";
  EXPECT_EQ(all["messages"][0]["userId"], host.id);
  EXPECT_EQ(all["messages"][0]["name"], "Talker");

  // A limit of 2 keeps the newest two, still oldest first. The first message is left out, so full
  // is false.
  json newest = page(mate, "/api/team/rooms/" + code + "/messages?limit=2");
  ASSERT_EQ(newest["messages"].size(), 2u);
  EXPECT_EQ(newest["full"], false);
  EXPECT_EQ(newest["messages"][0]["body"], "人齐开车");
  // Catching up from the second message's time must end with the third, the long one.
  std::string oldest_time = newest["messages"][0]["createdAt"];
  json after = page(mate, "/api/team/rooms/" + code + "/messages?limit=100&after=" + oldest_time);
  EXPECT_EQ(after["messages"].back()["body"].get<std::string>().size(), 200u) << "the catch-up reaches the newest";
  // Blanks alone are trimmed to nothing, and an empty message is refused.
  EXPECT_EQ(status_of(say(host, code, "   ")), 400);
}

TEST_F(RoomChat, ControlsAreDroppedAndLineBreaksKept) {
  Player host = player("Talker");
  std::string code = create_room(host, {{"kind", "custom"}, {"era", "钢铁"}});
  // In the first row the carriage return goes and the line feed stays. The second drops U+202E,
  // which reverses text direction, and the escape byte, leaving "[31m" as ordinary text. The third
  // is made up of control characters only, so nothing is left and it is refused.
  struct {
    std::string text;
    int status;
    std::string body;
  } cases[] = {
      {"第一行\r\n第二行", 200, "第一行\n第二行"},
      {"看\xE2\x80\xAE这里\x1B[31m", 200, "看这里[31m"},
      {"\x07\t\xC2\x85", 400, ""},
  };
  for (const auto& c : cases) {
    auto sent = say(host, code, c.text);
    ASSERT_EQ(status_of(sent), c.status) << c.body << ": " << sent->body;
    if (c.status == 200) {
      EXPECT_EQ(body_of(sent)["message"]["body"], c.body);
    }
  }
}

TEST_F(RoomChat, MutesAndRoomKindsDecideWhoMaySpeak) {
  Player host = player("Moderator");
  Player mate = player("Chatty");
  Player admin = administrator();
  std::string code = create_room(host, {{"kind", "custom"}, {"era", "月球"}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  // The steps run in order on one room, and each relies on the mutes left by those before it. A
  // member may not mute the chat. Lifting the member's own mute does not help once the whole chat
  // is muted, while the host and an administrator who has not joined can still speak.
  struct Step {
    Player* who;
    const char* action;
    json body;
    int status;
  } steps[] = {
      {&mate, "chat-mute", {{"muted", true}}, 409},
      {&host, "member-mute", {{"userId", mate.id}, {"muted", true}}, 200},
      {&mate, "messages", {{"body", "我能说话吗"}}, 409},
      {&host, "member-mute", {{"userId", mate.id}, {"muted", false}}, 200},
      {&host, "chat-mute", {{"muted", true}}, 200},
      {&mate, "messages", {{"body", "现在呢"}}, 409},
      {&host, "messages", {{"body", "房主可以"}}, 200},
      {&admin, "messages", {{"body", "管理员观察时也可以"}}, 200},
      {&host, "chat-mute", {{"muted", false}}, 200},
      {&mate, "messages", {{"body", "好了"}}, 200},
  };
  for (const auto& s : steps) {
    auto res = act(*s.who, code, s.action, s.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, s.status) << s.action << " " << s.body.dump() << ": " << res->body;
  }
  // This room is made without the custom kind and has no chat, so even its creator, an
  // administrator, is refused.
  std::string plain = create_room(admin);
  EXPECT_EQ(status_of(say(admin, plain, "星图房没有聊天")), 409);
}

TEST_F(RoomChat, AMembersOwnStatusReachesItsRoomAndSeatRolesComeFromTheGameData) {
  Player host = player("Busy");
  Player mate = player("Watcher");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  // The stream is opened and its first state read before the status changes, so the member-status
  // frame cannot be missed.
  auto watching = stream(mate, code);
  ASSERT_TRUE(watching->next_of("state"));
  // The status is set through the account route and not through the room, yet the room's listeners
  // must hear of it.
  ASSERT_EQ(status_of(host.client.put("/api/auth/status", {{"status", "busy"}})), 200);
  auto frame = watching->next_of("member-status");
  ASSERT_TRUE(frame);
  EXPECT_EQ(json::parse(frame->data), json({{"userId", host.id}, {"status", "busy"}}));

  json frames = body_of(mate.client.get("/api/team/warframes"))["data"];
  ASSERT_GT(frames.size(), 50u);
  // find compares whole objects, so an entry must hold the name and nothing else. The list has the
  // base warframe but not its Prime variant.
  EXPECT_NE(std::find(frames.begin(), frames.end(), json{{"name", "Saryn"}}), frames.end());
  EXPECT_EQ(std::find(frames.begin(), frames.end(), json{{"name", "Saryn Prime"}}), frames.end());
}

}  // namespace
}  // namespace cv::service
