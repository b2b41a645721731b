#include "src/platform/commands/held_events.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

const DocumentKey main_page{"main", std::string(32, 'a')};
const DocumentKey chat_page{"chat", std::string(32, 'c')};

const ShellEvent from_chat{"chat-api", R"({"id":"1"})", "chat"};
const ShellEvent from_shell{"chat-switch", R"({"fid":"","view":null})", std::nullopt};
const ShellEvent unheard{"tick", "1", "main"};

TEST(HeldEvents, HandsOverWhatTheWindowNowListensForWithItsSenderAndKeepsTheRest) {
  HeldEvents held(8);
  for (const auto& event : {from_chat, unheard, from_shell}) held.hold(event);
  EventListeners listeners;
  listeners.listen(main_page, "chat-api");
  listeners.listen(main_page, "chat-switch");
  listeners.listen(chat_page, "tick");  // another window's listener does not release it

  EXPECT_EQ(held.take_heard(listeners, "main"), (std::vector<ShellEvent>{from_chat, from_shell}));
  EXPECT_TRUE(held.take_heard(listeners, "main").empty());
  listeners.listen(main_page, "tick");
  EXPECT_EQ(held.take_heard(listeners, "main"), (std::vector<ShellEvent>{unheard}));
  EXPECT_TRUE(held.empty());
}

TEST(HeldEvents, DropsTheOldestBeyondItsLimit) {
  struct Case {
    std::size_t limit;
    std::vector<std::string> kept;
  };
  const Case cases[] = {{0, {}}, {1, {"3"}}, {2, {"2", "3"}}, {3, {"1", "2", "3"}}, {4, {"1", "2", "3"}}};
  for (const auto& c : cases) {
    HeldEvents held(c.limit);
    for (const char* payload : {"1", "2", "3"}) held.hold({"tick", payload, "chat"});
    EventListeners listeners;
    listeners.listen(main_page, "tick");
    std::vector<std::string> kept;
    for (const auto& event : held.take_heard(listeners, "main")) kept.push_back(event.payload);
    EXPECT_EQ(kept, c.kept) << "limit " << c.limit;
  }
}

}  // namespace
}  // namespace cv
