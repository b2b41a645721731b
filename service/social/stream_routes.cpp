#include "service/social/stream_routes.hpp"

#include <cstdio>

#include "service/core/errors.hpp"
#include "service/social/presence_news.hpp"

namespace cv::service::social {
namespace {

// What a page waits before it tries again when every stream is taken.
constexpr int streams_full_retry_seconds = 5;

Reply streams_full() {
  return Reply(Refusal{503, std::string(cv::service::errors::streams_full), "实时连接过多，请稍后再试"})
      .with_header("Retry-After", std::to_string(streams_full_retry_seconds));
}

// A stream's end has no one to answer, so a failure to tell friends is only logged.
void log_failure(const cv::status& done) {
  if (!done) std::fprintf(stderr, "presence not announced: %s\n", done.error().c_str());
}

}  // namespace

cv::result<StreamOpening> on_user_events(Social& social, Call& call) {
  std::int64_t user = call.user().user_id;
  auto subscription = social.services.hub.subscribe(user_topic(user), user);
  if (!subscription) return StreamOpening{streams_full()};
  if (auto seen = social.profiles.set_last_seen(user, social.services.clock.now_ms()); !seen) {
    return cv::fail(seen.error());
  }
  if (social.presence.opened(user) == 1) log_failure(announce_arrival(social, user));
  auto on_end = [&social, user] {
    // At a stop every friend's stream ends too, and the stop has written every last-seen at once.
    if (social.presence.closed(user) > 0 || social.services.shutdown.stopping()) return;
    log_failure(social.profiles.set_last_seen(user, social.services.clock.now_ms()));
    log_failure(announce_presence(social, user));
  };
  return StreamOpening{EventStream{std::move(*subscription), {}, std::move(on_end)}};
}

void record_last_seen_at_stop(const std::shared_ptr<Social>& social) {
  social->services.shutdown.on_stop([held = social] {
    log_failure(held->profiles.set_last_seen(held->presence.online_users(), held->services.clock.now_ms()));
  });
}

void relay_status_changes(const std::shared_ptr<Social>& social) {
  social->services.user_events.on_status([held = social](std::int64_t user, const std::string&) {
    if (held->presence.online(user)) log_failure(announce_presence(*held, user));
  });
}

}  // namespace cv::service::social
