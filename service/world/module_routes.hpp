#pragma once
// The hub's module paths, each answering {status, stale, fetchedAt, data}, and the
// administrator's stale mark.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/world/world.hpp"

namespace cv::service::world {

// GET /api/world/<module>
cv::result<Reply> on_module(World& world, Call& call);
// GET /api/world/bounty-filters
cv::result<Reply> on_bounty_filters(World& world, Call& call);
// PUT /api/admin/world/stale {module, stale}
cv::result<Reply> on_mark_stale(World& world, Call& call);

}  // namespace cv::service::world
