/*
 * Takes a draft from request to stored listing. The trade bar, the body's shape and the listing
 * rules are checked in that order, and nothing is written until all three pass.
 */
#include "service/riven/listing_routes.hpp"

#include "service/core/request.hpp"
#include "service/moderation/restriction.hpp"
#include "service/riven/listing_json.hpp"
#include "service/riven/listing_store.hpp"
#include "service/riven/riven_market.hpp"

namespace cv::service::riven {

cv::result<Reply> on_create_listing(trade::Market& market, Call& call) {
  std::int64_t seller = call.user().user_id;
  std::int64_t now = market.services.clock.now_ms();
  auto barred = moderation::check_not_barred(market.services.db, seller, now, moderation::Activity::trade);
  if (!barred) return cv::fail(barred.error());
  // The outer result tells whether the check worked, the inner one whether the seller is barred;
  // they end as an error and a refusal reply.
  if (*barred) return Reply(**barred);
  auto draft = read_body(call, draft_from_json);
  if (!draft) return Reply(bad_input(draft.error()));
  if (Verdict refused = check_listing(*draft)) return Reply(*refused);
  auto stored = market.services.db.with([&](Connection& conn) -> cv::result<std::optional<StoredListing>> {
    auto id = insert_listing(conn, seller, *draft, now);
    if (!id) return cv::fail(id.error());
    // Reading the row back supplies the seller's name and status, which the draft does not have.
    return load_listing(conn, *id);
  });
  if (!stored) return cv::fail(stored.error());
  if (!*stored) return cv::fail("the new listing could not be read back");
  return Reply(listing_view(market, **stored, seller));
}

}  // namespace cv::service::riven
