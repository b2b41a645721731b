/*
 * Answers the title routes: a handler asks the store, passes a failure on, and shapes the rest as
 * JSON. The user id comes from the call, never from the body, so users read and change only their
 * own titles.
 */
#include "service/titles/title_routes.hpp"

#include "service/core/request.hpp"
#include "service/titles/title_json.hpp"
#include "service/titles/title_rules.hpp"

namespace cv::service::titles {

cv::result<Reply> on_catalogue(Titles& titles, Call&) {
  auto list = titles.store.catalogue();
  if (!list) return cv::fail(list.error());
  return Reply(catalogue_json(*list));
}

cv::result<Reply> on_mine(Titles& titles, Call& call) {
  auto list = titles.store.owned_by(call.user().user_id);
  if (!list) return cv::fail(list.error());
  return Reply(own_json(*list));
}

cv::result<Reply> on_equip(Titles& titles, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto title_id = integer_field(*body, "titleId");
  auto equipped = bool_field(*body, "equipped");
  // Both fields are checked before either is dereferenced below.
  if (auto bad = first_error(title_id, equipped)) return Reply(bad_input(*bad));
  auto owned = titles.store.set_worn(call.user().user_id, *title_id, *equipped);
  if (!owned) return cv::fail(owned.error());
  // Not owning the title is a successful store answer, false, turned into a 403 here.
  if (auto refused = check_owned(*owned)) return Reply(*refused);
  return Reply::ok();
}

}  // namespace cv::service::titles
