#pragma once
// Every limit and ownership rule of friends, direct messages, groups and the own profile that
// the pages check, decided here again: pure functions over plain facts, no SQL, no HTTP.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"

namespace cv::service::social {

constexpr std::size_t max_friends = 200;
constexpr std::size_t max_pending_requests = 50;
constexpr std::size_t max_groups = 20;
constexpr std::size_t max_group_name = 12;
constexpr std::size_t max_lfg_note = 9;
constexpr std::size_t max_signature = 30;
constexpr std::size_t max_username = 60;
constexpr std::size_t max_message = 500;
constexpr std::int64_t recall_window_ms = 120'000;
constexpr std::size_t max_squad = 3;
// The typed detail of a report (500) and the context a page puts in front of it; a room
// report carries no context.
constexpr std::size_t min_report_detail = 3;
constexpr std::size_t max_report_detail = 700;
constexpr std::size_t max_room_report_detail = 500;

// Texts shown to friends: already trimmed; names and notes may not hold controls.
Verdict check_group_name(std::string_view name);
Verdict check_lfg_note(std::string_view note);
Verdict check_signature(std::string_view signature);

// A message as it is kept: controls other than line breaks dropped, then trimmed, as room
// chat does; or why it cannot be sent.
struct MessageText {
  std::string body;
  Verdict refusal;
};
MessageText message_text(std::string_view sent);

struct SentMessage {
  std::int64_t sender_id;
  std::int64_t created_at;  // Unix ms
  bool recalled;
};
// Only its sender, and only within the window (its last millisecond included).
Verdict may_recall(const SentMessage& message, std::int64_t caller, std::int64_t now);

// Where two users stand before a friend request from `caller`.
enum class Standing { strangers, friends, requested, asked_by_them };

struct RequestFacts {
  std::int64_t caller;
  std::int64_t target;
  Standing standing;
  bool blocked_by_target;
  std::size_t caller_friends;
  std::size_t target_friends;
  std::size_t caller_pending;  // requests the caller sent that wait
};
// A request to someone who already asked the caller accepts theirs instead.
enum class RequestStep { send, accept };
struct RequestDecision {
  RequestStep step;
  Verdict refusal;
};
RequestDecision decide_request(const RequestFacts& facts);
// Accepting makes a friend on both sides, so both must have room for one more.
Verdict may_befriend(std::size_t caller_friends, std::size_t other_friends);

Verdict check_squad_size(std::size_t friends);

// A report of a user: a known reason, a detail of a sensible length, someone else. A report
// from a room (`in_room`) takes the room's reasons only.
Verdict check_report(std::string_view category, std::string_view detail, std::int64_t reporter, std::int64_t target,
                     bool in_room);

// Knocking asks the host of a password room to let the caller in.
struct KnockFacts {
  bool has_password;
  bool join_locked;
  bool member;
  bool knows_a_member;  // a friend of someone seated there
};
Verdict may_knock(const KnockFacts& facts);

}  // namespace cv::service::social
