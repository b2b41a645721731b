#include "service/riven/listing_routes.hpp"

#include "service/core/request.hpp"

namespace cv::service::riven {

cv::result<Reply> on_create_listing(Listings& listings, Call& call) {
  auto draft = read_body(call, draft_from_json);
  if (!draft) return Reply(bad_input(draft.error()));
  if (Verdict refused = check_listing(*draft)) return Reply(*refused);
  auto stored = listings.store.create(call.user().user_id, *draft, listings.clock.now_ms());
  if (!stored) return cv::fail(stored.error());
  return Reply(listing_json(*stored));
}

}  // namespace cv::service::riven
