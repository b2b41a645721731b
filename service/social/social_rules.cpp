/*
 * Decides whether a social action is allowed, from facts the caller has already gathered. Most
 * checks return a Verdict, where an empty one means go ahead; message_text and decide_request pair
 * it with a result that counts only if there is no refusal. Checks run in order and the first that
 * fails picks the status, code and text the user sees, so reordering them changes the answers.
 * Text limits are measured with team::text_length, not in bytes of the string.
 */
#include "service/social/social_rules.hpp"

#include <algorithm>
#include <array>

#include "service/core/request.hpp"
#include "service/core/text_controls.hpp"
#include "service/social/errors.hpp"
#include "service/team/errors.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::social {
namespace {

// Report reasons of rooms, and of chats and the market ("trade_scam").
// A room's reasons first; chat and market reports add "trade_scam".
constexpr std::array<std::string_view, 7> report_reasons = {"afk",   "fake_drop", "room_grief", "spam_ads",
                                                            "cheat", "other",     "trade_scam"};
// Rooms search only this many entries from the front, which leaves out "trade_scam" at index 6. A
// new room reason has to go before that entry, with this count and the array size raised together.
constexpr std::size_t room_report_reasons = 6;

Refusal refuse(int status, std::string_view code, std::string text) {
  return {status, std::string(code), std::move(text)};
}

// A short text shown beside the user's name.
Verdict check_shown_text(std::string_view text, std::size_t limit, std::string_view too_long, std::string message) {
  if (has_controls(text)) return refuse(400, errors::social_text_controls, "不能包含控制字符");
  // The limit itself is allowed: with a limit of 12, a length of 12 passes and 13 is refused.
  if (team::text_length(text) > limit) return refuse(400, too_long, std::move(message));
  return std::nullopt;
}

}  // namespace

Verdict check_group_name(std::string_view name) {
  // Only a group name must be non-empty; an empty note or signature passes, which lets a user
  // clear it.
  if (name.empty()) return refuse(400, errors::group_name_empty, "请输入分组名");
  return check_shown_text(name, max_group_name, errors::group_name_too_long, "分组名最长 12 字");
}

Verdict check_lfg_note(std::string_view note) {
  return check_shown_text(note, max_lfg_note, errors::lfg_note_too_long, "求队意向最长 9 字");
}

Verdict check_signature(std::string_view signature) {
  return check_shown_text(signature, max_signature, errors::signature_too_long, "个性签名最长 30 字");
}

// Cleaning comes before both checks, so a message of nothing but spaces counts as empty, and 500
// characters followed by spaces still fit.
MessageText message_text(std::string_view sent) {
  // Line breaks are a message's own; other controls would only change how it is drawn.
  std::string kept(trim(without_controls(sent)));
  if (kept.empty()) return {{}, refuse(400, errors::dm_empty, "消息不能为空")};
  if (team::text_length(kept) > max_message) return {{}, refuse(400, errors::dm_too_long, "消息最长 500 字")};
  return {std::move(kept), std::nullopt};
}

Verdict may_recall(const SentMessage& message, std::int64_t caller, std::int64_t now) {
  if (message.sender_id != caller) return refuse(409, errors::dm_not_sender, "只能撤回自己的消息");
  // For a message created at 1,000,000, a recall at 1,120,000 gives 120,000 and passes; one
  // millisecond later it is refused.
  if (now - message.created_at > recall_window_ms)
    return refuse(409, errors::dm_recall_expired, "超过 2 分钟，无法撤回");
  return std::nullopt;
}

// The standing is settled first, because friends and repeated requests are refused whatever the
// counts are. Only strangers reach the checks below the switch.
RequestDecision decide_request(const RequestFacts& facts) {
  const auto refused = [](int status, std::string_view code, std::string text) {
    // The step here is a filler, so callers must look at refusal before step.
    return RequestDecision{RequestStep::send, refuse(status, code, std::move(text))};
  };
  if (facts.caller == facts.target) return refused(400, errors::friend_self, "不能添加自己为好友");
  switch (facts.standing) {
    case Standing::friends:
      return refused(409, errors::friend_already, "你们已经是好友");
    case Standing::requested:
      return refused(409, errors::friend_request_pending, "已发送过好友请求，等待对方处理");
    case Standing::asked_by_them:
      // Accepting creates the friendship at once, so both users' counts matter, while the limit on
      // waiting requests does not apply.
      return {RequestStep::accept, may_befriend(facts.caller_friends, facts.target_friends)};
    case Standing::strangers:
      break;
  }
  if (facts.blocked_by_target) return refused(409, errors::friend_request_refused, "对方暂不接受你的好友请求");
  if (facts.caller_friends >= max_friends) return refused(409, errors::friend_limit, "好友数已达上限 200");
  // With 49 waiting requests one more may be sent, making 50; with 50 it is refused.
  if (facts.caller_pending >= max_pending_requests) {
    return refused(409, errors::friend_request_pending, "等待处理的好友请求过多，请稍后再试");
  }
  return {RequestStep::send, std::nullopt};
}

// Both refusals share one code and differ only in the text, which says whose list is full. A count
// of 199 still passes.
Verdict may_befriend(std::size_t caller_friends, std::size_t other_friends) {
  if (caller_friends >= max_friends) return refuse(409, errors::friend_limit, "好友数已达上限 200");
  if (other_friends >= max_friends) return refuse(409, errors::friend_limit, "对方好友数已达上限");
  return std::nullopt;
}

Verdict check_squad_size(std::size_t friends) {
  if (friends == 0 || friends > max_squad) return refuse(400, errors::squad_size, "开黑需选 1 到 3 位好友");
  return std::nullopt;
}

Verdict check_report(std::string_view category, std::string_view detail, std::int64_t reporter, std::int64_t target,
                     bool in_room) {
  // The end of the search range carries the rule: the first 6 reasons for a room, all 7 otherwise.
  auto reasons_end = in_room ? report_reasons.begin() + room_report_reasons : report_reasons.end();
  if (std::find(report_reasons.begin(), reasons_end, category) == reasons_end) {
    return refuse(400, errors::report_category, "举报类别无效");
  }
  std::size_t length = team::text_length(detail);
  std::size_t longest = in_room ? max_room_report_detail : max_report_detail;
  // Both bounds are inclusive. A detail of length 600 passes for a chat, but in a room it is
  // refused with a text that names 500.
  if (length < min_report_detail || length > longest) {
    return refuse(400, errors::report_detail_length, "举报说明需 3 到 " + std::to_string(longest) + " 字");
  }
  if (reporter == target) return refuse(400, errors::report_self, "不能举报自己");
  return std::nullopt;
}

// Membership is tested first, so someone already inside hears that rather than a remark about
// passwords or locks. Only the missing friend gives 403; the others are conflicts with the room's
// state.
Verdict may_knock(const KnockFacts& facts) {
  if (facts.member) return refuse(409, errors::knock_not_needed, "你已在该房间中");
  if (!facts.has_password) return refuse(409, errors::knock_not_needed, "该房间无需密码，可直接加入");
  if (facts.join_locked) return refuse(409, team::errors::room_join_locked, "房主已限制加入");
  if (!facts.knows_a_member) return refuse(403, errors::knock_not_friend, "只能向好友所在的房间敲门");
  return std::nullopt;
}

}  // namespace cv::service::social
