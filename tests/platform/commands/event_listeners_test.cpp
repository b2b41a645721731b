#include "src/platform/commands/event_listeners.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

const DocumentKey main_first{"main", std::string(32, 'a')};
const DocumentKey main_second{"main", std::string(32, 'b')};
const DocumentKey chat{"chat", std::string(32, 'c')};

TEST(EventListeners, DeliversOnlyToTheDocumentsThatListened) {
  EventListeners listeners;
  listeners.listen(main_first, "tick");
  listeners.listen(main_first, "tick");  // a second handler of the same document
  listeners.listen(chat, "tick");
  listeners.listen(main_second, "other");

  EXPECT_EQ(listeners.targets("tick"), (std::vector<DocumentKey>{chat, main_first}));
  EXPECT_EQ(listeners.targets("tick", "main"), (std::vector<DocumentKey>{main_first}));
  EXPECT_EQ(listeners.targets("other"), (std::vector<DocumentKey>{main_second}));
  EXPECT_TRUE(listeners.targets("tick", "notify").empty());
  EXPECT_TRUE(listeners.targets("unheard").empty());
}

TEST(EventListeners, OnlyTheListeningDocumentEndsItsRegistration) {
  struct Case {
    const char* what;
    DocumentKey asker;
    const char* event;
    bool ends;
  };
  const Case cases[] = {
      {"the same document", main_first, "tick", true},
      {"a later document of the same window", main_second, "tick", false},
      {"another window", chat, "tick", false},
      {"another event name", main_first, "other", false},
  };
  for (const auto& c : cases) {
    EventListeners listeners;
    const int id = listeners.listen(main_first, "tick");
    listeners.unlisten(c.asker, c.event, id);
    EXPECT_EQ(listeners.targets("tick").empty(), c.ends) << c.what;
  }
}

TEST(EventListeners, EndsTheListenersOfEveryEarlierDocumentWhenTheWindowChangesDocument) {
  EventListeners listeners;
  listeners.listen(main_first, "tick");
  listeners.listen(main_second, "tick");
  listeners.listen(chat, "tick");
  listeners.forget_window("main");
  EXPECT_EQ(listeners.targets("tick"), (std::vector<DocumentKey>{chat}));
}

TEST(EventListeners, KeepsTheOtherHandlersOfADocumentWhenOneEnds) {
  EventListeners listeners;
  const int first = listeners.listen(main_first, "tick");
  const int second = listeners.listen(main_first, "tick");
  EXPECT_NE(first, second);
  listeners.unlisten(main_first, "tick", first);
  EXPECT_EQ(listeners.targets("tick"), (std::vector<DocumentKey>{main_first}));
  listeners.unlisten(main_first, "tick", second);
  EXPECT_TRUE(listeners.targets("tick").empty());
}

}  // namespace
}  // namespace cv
