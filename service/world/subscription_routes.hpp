#pragma once
// The user's subscriptions to world events, what they match right now, and an
// administrator's sample notification.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/world/world.hpp"

namespace cv::service::world {

// GET /api/me/subscriptions -> {subs, defaultAt}
cv::result<Reply> on_subscriptions(World& world, Call& call);
// PUT /api/me/subscriptions {kind, target, enabled, leadMin?, notifyAt?}
cv::result<Reply> on_put_subscription(World& world, Call& call);
// DELETE /api/me/subscriptions {kind, target}
cv::result<Reply> on_delete_subscription(World& world, Call& call);
// GET /api/me/subscriptions/active -> {items: [{kind, title, body, link}]}
cv::result<Reply> on_active_subscriptions(World& world, Call& call);
// POST /api/admin/test-notify {kind, target}
cv::result<Reply> on_test_notify(World& world, Call& call);

}  // namespace cv::service::world
