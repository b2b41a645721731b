/*
 * Lists the feedback and lets staff set the status of one item. The list is a plain read, while a
 * status change is checked first and then goes through decide, so the mark and the record of who
 * made it are written together.
 */
#include "service/admin/content_feedback_routes.hpp"

#include "service/admin/content_errors.hpp"
#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/core/time_json.hpp"
#include "service/feedback/feedback_rules.hpp"
#include "service/feedback/feedback_store.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

// A missing image or handler is sent as null instead of being left out, so items have the same
// keys throughout.
json item_json(const feedback::FeedbackItem& item) {
  return {{"id", std::to_string(item.id)},
          {"kind", item.kind},
          {"status", item.status},
          {"content", item.content},
          {"image", item.image ? json(*item.image) : json(nullptr)},
          {"username", item.username},
          {"created_at", iso_utc_millis(item.created_at)},
          {"handler_name", item.handler_name ? json(*item.handler_name) : json(nullptr)},
          {"handled_at", iso_time_or_null(item.handled_at)}};
}

}  // namespace

cv::result<Reply> on_feedback_list(Content& content, Call&) {
  auto items = content.services.db.with([](Connection& conn) { return feedback::all_feedback(conn); });
  if (!items) return cv::fail(items.error());
  json list = json::array();
  for (const auto& item : *items) list.push_back(item_json(item));
  return Reply({{"items", std::move(list)}});
}

cv::result<Reply> on_feedback_status(Content& content, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto id = id_field(*body, "id");
  auto status = text_field(*body, "status");
  if (auto bad = first_error(id, status)) return Reply(bad_input(*bad));
  // Checked ahead of decide, so an unknown status never opens a transaction.
  if (!feedback::valid_status(*status)) return Reply(bad_input("状态须为 new、resolved 或 invalid"));
  return decide(content, call, [&](Connection& conn, std::int64_t now) -> cv::result<Outcome> {
    // The caller is passed as the one who marks the item, with the same time that decide stamps on
    // the decision record.
    auto marked = feedback::mark_feedback(conn, *id, *status, call.user().user_id, now);
    if (!marked) return cv::fail(marked.error());
    // False means there was no item to mark; the refusal ends the change without a decision being
    // recorded.
    if (!*marked) return Outcome{Refusal{404, std::string(content_errors::feedback_gone), "这条反馈不存在"}};
    return Outcome{Decided{"feedback.status", subject_of("feedback", *id), {{"status", *status}}}};
  });
}

}  // namespace cv::service::admin
