// The social rules as tables, without HTTP: every limit and ownership rule with the code and
// status it refuses with, and the shape of friendship ids.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "service/social/friendship_id.hpp"
#include "service/social/social_rules.hpp"

namespace cv::service::social {
namespace {

// The refusal's code, or empty when allowed.
std::string code_of(const Verdict& verdict) {
  // An allowed verdict becomes the empty string, so one code column in the tables serves both
  // outcomes.
  return verdict ? verdict->code : "";
}

// Counts units, not bytes: "组" takes three bytes in UTF-8, so twelve of them make 36 bytes but 12
// code points.
std::string repeat(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(SocialRules, ShownTextsKeepTheirLimitsInCodePoints) {
  struct Case {
    Verdict (*check)(std::string_view);
    std::string text;
    std::string code;
  };
  // Each limit is tried on both sides: 12 and 13 for group names, 9 and 10 for notes, 30 and 31
  // for signatures. Thirty "签" are 90 bytes and still pass, so bytes are not what is counted. An
  // empty note is allowed while an empty group name is not. Controls, the line break and the
  // direction override are refused here, where messages drop or keep them.
  const std::vector<Case> cases = {
      {check_group_name, "", "GROUP_NAME_EMPTY"},
      {check_group_name, repeat("组", 12), ""},
      {check_group_name, repeat("组", 13), "GROUP_NAME_TOO_LONG"},
      {check_group_name, "队\x1b[31m友", "SOCIAL_TEXT_CONTROLS"},
      {check_group_name, "队\u202e友", "SOCIAL_TEXT_CONTROLS"},
      {check_lfg_note, "", ""},
      {check_lfg_note, repeat("后", 9), ""},
      {check_lfg_note, repeat("后", 10), "LFG_NOTE_TOO_LONG"},
      {check_lfg_note, "后纪\nA5", "SOCIAL_TEXT_CONTROLS"},
      {check_signature, repeat("a", 30), ""},
      {check_signature, repeat("签", 30), ""},
      {check_signature, repeat("签", 31), "SIGNATURE_TOO_LONG"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(c.check(c.text)), c.code) << c.text;
}

TEST(SocialRules, MessagesDropControlsButLineBreaksAndHoldFiveHundred) {
  struct Case {
    std::string sent;
    std::string kept;
    std::string code;
  };
  // Cleaning comes before counting: 500 characters and a \x01 are 501 as sent but 500 as kept, so
  // they pass. Text that cleans down to nothing is DM_EMPTY. The literal after \x07 is split
  // because a hex escape takes all hex digits that follow, and b would become part of it.
  const std::vector<Case> cases = {
      {"  你好  ", "你好", ""},
      {"第一行\r\n第二行", "第一行\n第二行", ""},
      {"a\x07"
       "b\u202e"
       "c",
       "abc", ""},
      {" \n\t ", "", "DM_EMPTY"},
      {"\x1b", "", "DM_EMPTY"},
      {repeat("字", 500), repeat("字", 500), ""},
      {repeat("字", 501), "", "DM_TOO_LONG"},
      {repeat("字", 500) + "\x01", repeat("字", 500), ""},
  };
  for (const auto& c : cases) {
    MessageText text = message_text(c.sent);
    EXPECT_EQ(code_of(text.refusal), c.code) << c.sent;
    // The kept text is compared only when the message is accepted, so the empty kept column of a
    // refused row promises nothing about the body.
    if (text.refusal) {
      EXPECT_EQ(text.refusal->status, 400);
    } else {
      EXPECT_EQ(text.body, c.kept);
    }
  }
}

TEST(SocialRules, OnlyTheSenderRecallsAndOnlyWithinTwoMinutes) {
  constexpr std::int64_t sent_at = 1'000'000, sender = 7, peer = 8;
  struct Case {
    std::int64_t caller;
    std::int64_t age_ms;
    std::string code;
  };
  // The window includes its end: at 120'000 ms the recall still passes, and one millisecond later
  // it is refused. The peer is turned away after one second, well inside the window, so the reason
  // there is who asks and not when.
  const std::vector<Case> cases = {
      {sender, 0, ""},
      {sender, 119'000, ""},
      {sender, 120'000, ""},
      {sender, 120'001, "DM_RECALL_EXPIRED"},
      {sender, 121'000, "DM_RECALL_EXPIRED"},
      {peer, 1'000, "DM_NOT_SENDER"},
  };
  for (const auto& c : cases) {
    // The clock is an argument, so the age is just added to sent_at and no test has to wait.
    Verdict verdict = may_recall({sender, sent_at, false}, c.caller, sent_at + c.age_ms);
    EXPECT_EQ(code_of(verdict), c.code) << c.caller << " after " << c.age_ms;
    if (verdict) {
      EXPECT_EQ(verdict->status, 409) << "the conversation stays the caller's";
    }
  }
}

TEST(SocialRules, FriendRequestsAreDecidedByWhereThePairStands) {
  struct Case {
    const char* what;
    RequestFacts facts;
    RequestStep step;
    std::string code;
    int status;
  };
  // The rows show the order of the facts: caller, target, standing, blocked by the target, the
  // caller's friends, the target's friends, requests waiting. A request to someone who asked first
  // becomes an acceptance, and then 200 friends on either side refuse it. Fifty waiting requests
  // give the same code as asking the same person twice.
  const std::vector<Case> cases = {
      {"strangers", {1, 2, Standing::strangers, false, 0, 0, 0}, RequestStep::send, "", 0},
      {"oneself", {1, 1, Standing::strangers, false, 0, 0, 0}, RequestStep::send, "FRIEND_SELF", 400},
      {"friends", {1, 2, Standing::friends, false, 3, 3, 0}, RequestStep::send, "FRIEND_ALREADY", 409},
      {"asked twice", {1, 2, Standing::requested, false, 0, 0, 1}, RequestStep::send, "FRIEND_REQUEST_PENDING", 409},
      {"they asked first", {1, 2, Standing::asked_by_them, false, 0, 0, 0}, RequestStep::accept, "", 0},
      {"they asked, caller full",
       {1, 2, Standing::asked_by_them, false, 200, 0, 0},
       RequestStep::accept,
       "FRIEND_LIMIT",
       409},
      {"they asked, they are full",
       {1, 2, Standing::asked_by_them, false, 0, 200, 0},
       RequestStep::accept,
       "FRIEND_LIMIT",
       409},
      {"blocked by the target",
       {1, 2, Standing::strangers, true, 0, 0, 0},
       RequestStep::send,
       "FRIEND_REQUEST_REFUSED",
       409},
      {"199 friends", {1, 2, Standing::strangers, false, 199, 0, 0}, RequestStep::send, "", 0},
      {"200 friends", {1, 2, Standing::strangers, false, 200, 0, 0}, RequestStep::send, "FRIEND_LIMIT", 409},
      {"fifty waiting", {1, 2, Standing::strangers, false, 0, 0, 50}, RequestStep::send, "FRIEND_REQUEST_PENDING", 409},
  };
  for (const auto& c : cases) {
    RequestDecision decision = decide_request(c.facts);
    EXPECT_EQ(code_of(decision.refusal), c.code) << c.what;
    // The step is compared only for allowed requests and the status only for refused ones; the
    // other column of a row is filler.
    if (decision.refusal) {
      EXPECT_EQ(decision.refusal->status, c.status) << c.what;
    } else {
      EXPECT_EQ(decision.step, c.step) << c.what;
    }
  }
}

TEST(SocialRules, SquadsTakeOneToThreeFriends) {
  // Both ends of the range are tried from inside and outside: 1 and 3 pass, 0 and 4 do not.
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {0, "SQUAD_SIZE"}, {1, ""}, {3, ""}, {4, "SQUAD_SIZE"}};
  for (const auto& [size, code] : cases) EXPECT_EQ(code_of(check_squad_size(size)), code) << size;
}

TEST(SocialRules, ReportsNeedAKnownReasonATextAndSomeoneElse) {
  struct Case {
    std::string category, detail;
    std::int64_t target;
    bool in_room;
    std::string code;
  };
  // The place changes the rules: trade_scam is accepted outside a room and refused inside one, and
  // the detail may hold 700 characters outside but 500 inside. The lower bound is three
  // characters, so "挂机" is too short and "挂机了" passes.
  const std::vector<Case> cases = {
      {"spam_ads", "一直刷屏", 2, false, ""},
      {"trade_scam", "收钱不给货", 2, false, ""},
      {"trade_scam", "收钱不给货", 2, true, "REPORT_CATEGORY"},
      {"afk", "挂机", 2, false, "REPORT_DETAIL_LENGTH"},
      {"afk", "挂机了", 2, true, ""},
      {"room_grief", "一直踢人", 2, true, ""},
      {"other", repeat("字", 700), 2, false, ""},
      {"other", repeat("字", 701), 2, false, "REPORT_DETAIL_LENGTH"},
      {"other", repeat("字", 500), 2, true, ""},
      {"other", repeat("字", 501), 2, true, "REPORT_DETAIL_LENGTH"},
      {"rude", "说脏话了", 2, false, "REPORT_CATEGORY"},
      {"other", "自己举报自己", 1, true, "REPORT_SELF"},
  };
  for (const auto& c : cases) {
    // The reporter is always user 1, which is why the last row, with target 1, is a report on
    // oneself.
    EXPECT_EQ(code_of(check_report(c.category, c.detail, 1, c.target, c.in_room)), c.code) << c.detail;
  }
}

TEST(SocialRules, KnocksOnlyAtLockedDoorsOfFriendsRooms) {
  struct Case {
    const char* what;
    KnockFacts facts;
    std::string code;
  };
  // The flags stand for a password, locked joining, the caller being inside, and a friend being
  // inside. Each refused row differs from the allowed first one in a single flag, so the code can
  // be traced to that flag.
  const std::vector<Case> cases = {
      {"password room of a friend", {true, false, false, true}, ""},
      {"open room", {false, false, false, true}, "KNOCK_NOT_NEEDED"},
      {"already inside", {true, false, true, true}, "KNOCK_NOT_NEEDED"},
      {"joining locked", {true, true, false, true}, "ROOM_JOIN_LOCKED"},
      {"no friend inside", {true, false, false, false}, "KNOCK_NOT_FRIEND"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(may_knock(c.facts)), c.code) << c.what;
}

TEST(FriendshipIds, AreRandomVersionFourUuidsInLowerCase) {
  std::string first = new_friendship_id(), second = new_friendship_id();
  EXPECT_NE(first, second);
  for (const auto& id : {first, second}) {
    EXPECT_TRUE(valid_friendship_id(id)) << id;
    // The canonical form is 36 characters, 32 hex digits and four hyphens, which leaves four to
    // spare.
    EXPECT_LE(id.size(), 40u) << "the chat window's conversation ids hold at most 40 characters";
  }
  // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the variant;
  // hence 3e5f and ca6b fail while 8a6b and ba6b pass. Upper case, missing hyphens and a digit too
  // few are refused as well, so an id has one spelling only.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"0f8c1e2a-3b4d-4e5f-8a6b-7c8d9e0f1a2b", true},
      {"0f8c1e2a-3b4d-4e5f-ba6b-7c8d9e0f1a2b", true},
      {"0F8C1E2A-3B4D-4E5F-8A6B-7C8D9E0F1A2B", false},
      {"0f8c1e2a-3b4d-3e5f-8a6b-7c8d9e0f1a2b", false},
      {"0f8c1e2a-3b4d-4e5f-ca6b-7c8d9e0f1a2b", false},
      {"0f8c1e2a3b4d4e5f8a6b7c8d9e0f1a2b", false},
      {"0f8c1e2a-3b4d-4e5f-8a6b-7c8d9e0f1a2", false},
      {"../../api/admin", false},
      {"", false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(valid_friendship_id(id), valid) << id;
}

}  // namespace
}  // namespace cv::service::social
