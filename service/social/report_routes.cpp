#include "service/social/report_routes.hpp"

#include "service/core/request.hpp"
#include "service/social/errors.hpp"
#include "service/social/friendship_id.hpp"
#include "service/social/social_rules.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

// null counts as absent: pages send {chatMessageId: null} without a quoted message.
template <class Read>
auto nullable_field(const json& body, std::string_view key, Read read) {
  using Out = decltype(optional_field(body, key, read));
  if (has_field(body, key) && body[std::string(key)].is_null()) return Out{std::nullopt};
  return optional_field(body, key, read);
}

cv::result<NewReport> report_from_json(const json& body) {
  auto target = id_field(body, "targetId");
  auto category = text_field(body, "category");
  auto detail = trimmed_text_field(body, "detail");
  auto friendship = nullable_field(body, "friendshipId", text_field);
  auto message = nullable_field(body, "chatMessageId", id_field);
  auto room = nullable_field(body, "roomId", id_field);
  auto build = nullable_field(body, "buildCode", trimmed_text_field);
  if (auto problem = first_error(target, category, detail, friendship, message, room, build)) {
    return cv::fail(*problem);
  }
  return NewReport{0, *target, *category, *detail, *friendship, *message, *room, *build};
}

Refusal message_not_found() {
  return {404, std::string(errors::report_message_not_found), "被举报的消息不存在"};
}

// A message quoted without a conversation is one the target sent in the room named.
cv::result<Verdict> check_room_message(Social& social, const NewReport& report) {
  if (!report.chat_message_id) return Verdict{};
  if (!report.room_id) return Verdict{message_not_found()};
  auto sender = social.reports.room_message_sender(*report.room_id, *report.chat_message_id);
  if (!sender) return cv::fail(sender.error());
  if (*sender != report.target_id) return Verdict{message_not_found()};
  return Verdict{};
}

// A chat report names the caller's own conversation with the target, and a quoted message
// must be one of the target's in it.
cv::result<Verdict> check_chat_context(Social& social, const NewReport& report) {
  if (!report.friendship_id) return check_room_message(social, report);
  if (!valid_friendship_id(*report.friendship_id)) return Verdict{bad_friendship_id()};
  auto found = social.friends.find(*report.friendship_id);
  if (!found) return cv::fail(found.error());
  if (!*found || !(*found)->has(report.reporter_id) || (*found)->other(report.reporter_id) != report.target_id) {
    return Verdict{friend_not_found()};
  }
  if (!report.chat_message_id) return Verdict{};
  auto message = social.messages.find({report.reporter_id, report.target_id}, *report.chat_message_id);
  if (!message) return cv::fail(message.error());
  if (!*message || (*message)->sender_id != report.target_id) return Verdict{message_not_found()};
  return Verdict{};
}

}  // namespace

// {endorsed}: whether another player had already reported the same user. One report of a
// target waits per reporter: another while it waits is refused.
cv::result<Reply> on_report(Social& social, Call& call) {
  auto report = read_body(call, report_from_json);
  if (!report) return Reply(bad_input(report.error()));
  report->reporter_id = call.user().user_id;
  if (auto refused = check_report(report->category, report->detail, report->reporter_id, report->target_id,
                                  report->room_id.has_value())) {
    return Reply(*refused);
  }
  auto target = social.friends.person(report->target_id);
  if (!target) return cv::fail(target.error());
  if (!*target) return Reply(Refusal{404, std::string(errors::report_target_not_found), "被举报的用户不存在"});
  auto context = check_chat_context(social, *report);
  if (!context) return cv::fail(context.error());
  if (*context) return Reply(**context);
  if (auto refused = take_turn(social, social.reports_filed, std::to_string(report->reporter_id))) {
    return Reply(*refused);
  }
  auto added = social.reports.add(*report, social.services.clock.now_ms());
  if (!added) return cv::fail(added.error());
  if (added->repeat) return Reply(Refusal{409, std::string(errors::report_pending), "该举报正在受理中"});
  return Reply({{"ok", true}, {"endorsed", added->endorsed}});
}

}  // namespace cv::service::social
