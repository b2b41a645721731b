/*
 * Answers one image upload. The cheap refusals come first, the client's rate and then the image's
 * header, and only an image that passes both asks for a place in the recognizer's queue.
 */
#include "service/riven/ocr_routes.hpp"

#include "service/riven/errors.hpp"
#include "service/riven/ocr_image.hpp"
#include "service/riven/ocr_json.hpp"

namespace cv::service::riven {
namespace {

Refusal busy() {
  return {503, std::string(errors::ocr_busy), "识别服务繁忙，请稍后再试", {{"retryAfter", ocr_busy_retry_seconds}}};
}

}  // namespace

cv::result<Reply> on_ocr(Ocr& ocr, Call& call) {
  const std::string client = call.client_address();
  const std::int64_t now = ocr.clock.now_seconds();
  if (auto wait = ocr.per_client.take(client, now)) return Reply(retry_after(wait));
  if (Verdict refused = image_refusal(call.body())) return Reply(*refused);
  auto pending = ocr.recognizer.submit(call.body());
  if (!pending) {
    // Turned away before any work: the client's retry should not count twice.
    ocr.per_client.give_back(client, now);
    return Reply(busy());
  }
  // Holds this request thread until an engine thread has finished; an exception thrown there is
  // rethrown here.
  auto recognised = pending->get();
  if (!recognised) return cv::fail(recognised.error());
  // The header passed but the pixels did not unpack; the attempt still counts against the client's
  // limit.
  if (!recognised->decoded) return Reply(not_an_image());
  return Reply(to_json(recognised->lines));
}

}  // namespace cv::service::riven
