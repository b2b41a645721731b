/*
 * Bundles the store and clock that both announcement handlers share; the clock is held by
 * reference and must outlive the bundle.
 */
#pragma once
#include "service/announce/announce_store.hpp"
#include "service/core/call.hpp"
#include "service/core/clock.hpp"
#include "service/core/reply.hpp"

namespace cv::service::announce {

struct Announcements {
  AnnounceStore store;
  Clock& clock;
};

cv::result<Reply> on_list(Announcements& announcements, Call& call);
cv::result<Reply> on_seen(Announcements& announcements, Call& call);

}  // namespace cv::service::announce
