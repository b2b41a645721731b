#include "service/team/moderation_routes.hpp"

#include "service/core/clock.hpp"

namespace cv::service::team {

using nlohmann::json;

// Reports and ratings are not taken yet, so the record holds none of them; the room page
// reads pending reports and today's ratings from it.
cv::result<Reply> on_my_moderation(BlockStore&, Call&) {
  return Reply({{"reports", json::array()}, {"ratingsToday", {{"items", json::array()}}}});
}

cv::result<Reply> on_blocks(BlockStore& store, Call& call) {
  auto blocks = store.list(call.user().user_id);
  if (!blocks) return cv::fail(blocks.error());
  json items = json::array();
  for (const auto& block : *blocks) {
    items.push_back({{"id", std::to_string(block.target_id)},
                     {"username", block.username},
                     {"created_at", iso_utc_millis(block.created_at)}});
  }
  return Reply({{"limit", max_blocks}, {"items", std::move(items)}});
}

}  // namespace cv::service::team
