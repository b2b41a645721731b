/*
 * Takes a message from a signed-in user, checks it, counts it against an hourly limit and stores
 * it. The steps run in that order, each returning early with its own answer. One Feedback object
 * is shared by all requests to the route, which is what lets the limit span them.
 */
#include <memory>

#include "service/core/rate_limit.hpp"
#include "service/core/request.hpp"
#include "service/feedback/errors.hpp"
#include "service/feedback/feature.hpp"
#include "service/feedback/feedback_rules.hpp"

namespace cv::service::feedback {
namespace {

using nlohmann::json;

// Each message may carry a large picture: a few an hour is plenty for a person.
constexpr int messages_per_hour = 10;

struct Feedback {
  explicit Feedback(Services& s) : services(s) {}

  // Held by reference, so the services must outlive the route.
  Services& services;
  RateLimit sent{messages_per_hour, 60 * 60};
};

struct Message {
  std::string kind;
  std::string content;
  std::optional<std::string> image;
};

// The first field that fails decides the error, whose text on_feedback returns as the bad input
// message.
cv::result<Message> message_from_json(const json& body) {
  auto kind = text_field(body, "kind");
  if (!kind) return cv::fail(kind.error());
  if (!valid_kind(*kind)) return cv::fail("反馈类型须为 bug、idea 或 other");
  // Trimmed before it is measured, so spaces around the text do not count towards the 5
  // characters.
  auto content = trimmed_text_field(body, "content");
  if (!content) return cv::fail(content.error());
  if (!valid_content(*content)) return cv::fail("反馈内容需为 5 到 500 字");
  auto image = optional_field(body, "image", text_field);
  if (!image) return cv::fail(image.error());
  return Message{std::move(*kind), std::move(*content), std::move(*image)};
}

// {kind, content, image?} -> {ok}
cv::result<Reply> on_feedback(Feedback& feedback, Call& call) {
  auto message = read_body(call, message_from_json);
  if (!message) return Reply(bad_input(message.error()));
  // Checked here and not in message_from_json, whose errors all become plain bad input; a bad
  // picture has a code of its own.
  if (message->image && !valid_jpeg_data_url(*message->image)) {
    return Reply(Refusal{400, std::string(errors::bad_image), "截图须为 JPEG 图片"});
  }
  const std::int64_t me = call.user().user_id;
  const std::int64_t now = feedback.services.clock.now_ms();
  // Counted after the checks, so a refused message does not use up one of the 10. The key is the
  // user's id, and the time is cut to seconds to match the window of 3600.
  if (auto wait = feedback.sent.take(std::to_string(me), now / 1000)) return Reply(retry_after(wait));
  auto stored = feedback.services.db.with([&](Connection& conn) {
    return conn.exec("INSERT INTO feedback (user_id, kind, content, image, created_at) VALUES (?, ?, ?, ?, ?)", me,
                     message->kind, message->content, message->image, now);
  });
  if (!stored) return cv::fail(stored.error());
  return Reply::ok();
}

}  // namespace

void register_routes(Router& router, Services& services) {
  router.post_large("/api/feedback", max_body_bytes, Access::user, std::make_shared<Feedback>(services), on_feedback);
}

}  // namespace cv::service::feedback
