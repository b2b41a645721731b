#pragma once
// Crowd reports of the adversary weapons' bonuses: the stock of a vendor's current period,
// reports of it, and flags on others' reports.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/world/world.hpp"

namespace cv::service::world {

// GET /api/adv/stock?vendor= -> {entries, me}
cv::result<Reply> on_stock(World& world, Call& call);
// POST /api/adv/stock {vendor, win, entries: [{weapon_en, elem, pct}]} -> {saved}
cv::result<Reply> on_report_stock(World& world, Call& call);
// POST /api/adv/flag {stockId, note}
cv::result<Reply> on_flag(World& world, Call& call);

}  // namespace cv::service::world
