/*
 * Serves the signed-in user's overview figures as JSON, reading them anew on each request.
 */
#include <memory>

#include "service/core/clock.hpp"
#include "service/overview/feature.hpp"
#include "service/overview/overview_store.hpp"

namespace cv::service::overview {
namespace {

// {memberDays, stock, kinds, rooms, drops, credit}
cv::result<Reply> on_overview(Services& services, Call& call) {
  // The id comes from the signed-in user, not from a parameter, so callers get only their own
  // figures.
  auto figures = figures_of(services.db, call.user().user_id, services.clock.now_ms());
  if (!figures) return cv::fail(figures.error());
  return Reply({{"memberDays", figures->member_days},
                {"stock", figures->stock},
                {"kinds", figures->kinds},
                {"rooms", figures->rooms},
                {"drops", figures->drops},
                {"credit", figures->credit}});
}

}  // namespace

FeatureSchema schema() {
  // Has no migration steps, since the feature only reads.
  return {"overview", {}};
}

void register_routes(Router& router, Services& services) {
  // The route holds its own Services object, copied from the one passed in.
  router.get("/api/auth/overview", Access::user, std::make_shared<Services>(services), on_overview);
}

}  // namespace cv::service::overview
