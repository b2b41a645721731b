/*
 * Serves the title catalogue and the granting and revoking of titles. Each handler that writes
 * parses its body first and answers a bad-input reply before the database is touched. It then
 * gives `decide` a callback whose Outcome is either a Refusal or a Decided naming the action, its
 * subject and a JSON detail. Database errors travel apart from refusals, as a failed result. Grant
 * and revoke share `change_holding`, which turns the store's Holding value into one of those
 * outcomes.
 */
#include "service/admin/content_title_routes.hpp"

#include "service/admin/content_errors.hpp"
#include "service/core/request.hpp"
#include "service/titles/title_json.hpp"
#include "service/titles/title_rules.hpp"
#include "service/titles/title_store.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;
using titles::Holding;

Refusal title_gone() {
  return Refusal{404, std::string(content_errors::title_gone), "这个称号不存在"};
}

json detail_of(const titles::Title& title) {
  return {{"displayName", title.display_name}, {"color", title.color}};
}

struct Holder {
  std::int64_t user_id;
  std::int64_t title_id;
};

// Both fields are read before either is judged, and neither is dereferenced until `first_error`
// finds no problem in them.
cv::result<Holder> holder_from_json(const json& body) {
  auto user = id_field(body, "targetUserId");
  auto title = integer_field(body, "titleId");
  if (auto bad = first_error(user, title)) return cv::fail(*bad);
  return Holder{*user, *title};
}

// Grants or revokes, as `change` does it; `if_unchanged` answers a change that found nothing to do.
template <class Change>
cv::result<Reply> change_holding(Content& content, Call& call, std::string_view action, Verdict if_unchanged,
                                 Change change) {
  // The body is parsed outside the callback, so malformed input never starts a decision.
  auto holder = read_body(call, holder_from_json);
  if (!holder) return Reply(bad_input(holder.error()));
  return decide(content, call, [&](Connection& conn, std::int64_t now) -> cv::result<Outcome> {
    auto held = change(conn, *holder, now);
    if (!held) return cv::fail(held.error());
    // A missing user or title is a 404 refusal, not a failed result; only a store error takes the
    // failure path above.
    switch (*held) {
      case Holding::no_user:
        return Outcome{Refusal{404, std::string(content_errors::user_gone), "找不到这个玩家"}};
      case Holding::no_title:
        return Outcome{title_gone()};
      case Holding::unchanged:
        // With no verdict supplied, an unchanged holding falls through to the same Decided outcome
        // as a real change. A repeated grant therefore succeeds, while a revoke that finds nothing
        // is refused.
        if (if_unchanged) return Outcome{*if_unchanged};
        break;
      case Holding::changed:
        break;
    }
    // The user is the subject, and the title appears only in the detail.
    return Outcome{Decided{std::string(action), subject_of("user", holder->user_id), {{"titleId", holder->title_id}}}};
  });
}

}  // namespace

// Each entry is the title's own JSON with its holder count added as `members`; an empty catalogue
// gives an empty list.
cv::result<Reply> on_titles(Content& content, Call&) {
  auto held = content.services.db.with([](Connection& conn) { return titles::held_titles(conn); });
  if (!held) return cv::fail(held.error());
  json list = json::array();
  for (const auto& title : *held) {
    json item = titles::title_json(title.title);
    item["members"] = title.members;
    list.push_back(std::move(item));
  }
  return Reply({{"titles", std::move(list)}});
}

cv::result<Reply> on_create_title(Content& content, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto name = trimmed_text_field(*body, "displayName");
  auto color = trimmed_text_field(*body, "color");
  if (auto bad = first_error(name, color)) return Reply(bad_input(*bad));
  // The rules are checked on the trimmed values, the same ones that are stored below.
  if (auto refused = titles::check_new_title(*name, *color)) return Reply(*refused);
  return decide(content, call, [&](Connection& conn, std::int64_t now) -> cv::result<Outcome> {
    auto id = titles::add_title(conn, *name, *color, now);
    if (!id) return cv::fail(id.error());
    // The last field carries the new id, which the client cannot know beforehand; the other
    // decisions here leave it out.
    return Outcome{Decided{
        "title.create", subject_of("title", *id), detail_of({*id, *name, *color}), {{"ok", true}, {"id", *id}}}};
  });
}

cv::result<Reply> on_update_title(Content& content, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto id = integer_field(*body, "id");
  auto name = trimmed_text_field(*body, "displayName");
  auto color = trimmed_text_field(*body, "color");
  if (auto bad = first_error(id, name, color)) return Reply(bad_input(*bad));
  if (auto refused = titles::check_new_title(*name, *color)) return Reply(*refused);
  // Built once, so the row written and the detail recorded hold the same values.
  const titles::Title title{*id, *name, *color};
  return decide(content, call, [&](Connection& conn, std::int64_t) -> cv::result<Outcome> {
    // Read before the rewrite for two reasons: to refuse an id that does not exist, and to keep
    // the old values for the detail.
    auto found = titles::find_held_title(conn, title.id);
    if (!found) return cv::fail(found.error());
    if (!*found) return Outcome{title_gone()};
    if (auto written = titles::rewrite_title(conn, title); !written) return cv::fail(written.error());
    json detail = detail_of(title);
    // Renaming A to B gives a detail with displayName B at the top and displayName A under `was`.
    // The old values come from the copy read before the write.
    detail["was"] = detail_of((*found)->title);
    return Outcome{Decided{"title.update", subject_of("title", title.id), std::move(detail)}};
  });
}

cv::result<Reply> on_delete_title(Content& content, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto id = integer_field(*body, "id");
  if (!id) return Reply(bad_input(id.error()));
  return decide(content, call, [&](Connection& conn, std::int64_t) -> cv::result<Outcome> {
    auto found = titles::find_held_title(conn, *id);
    if (!found) return cv::fail(found.error());
    if (!*found) return Outcome{title_gone()};
    // The holder count comes from the lookup just made in this callback, and the test must stay
    // ahead of the delete. One remaining holder is enough to refuse.
    if ((*found)->members > 0)
      return Outcome{Refusal{409, std::string(content_errors::title_held), "持有者必须先清空"}};
    if (auto deleted = titles::delete_title(conn, *id); !deleted) return cv::fail(deleted.error());
    // The row is gone by now, so the name and colour come from the copy read earlier.
    return Outcome{Decided{"title.delete", subject_of("title", *id), detail_of((*found)->title)}};
  });
}

cv::result<Reply> on_grant_title(Content& content, Call& call) {
  // Granting a title the user holds already changes nothing and is no mistake.
  return change_holding(content, call, "title.grant", std::nullopt,
                        [](Connection& conn, const Holder& holder, std::int64_t now) {
                          return titles::give_title(conn, holder.user_id, holder.title_id, now);
                        });
}

cv::result<Reply> on_revoke_title(Content& content, Call& call) {
  // Passed as `if_unchanged`, so revoking a title the user does not hold answers 409 and not
  // success.
  const Refusal not_held{409, std::string(content_errors::title_not_held), "该玩家没有这个称号"};
  return change_holding(content, call, "title.revoke", not_held,
                        [](Connection& conn, const Holder& holder, std::int64_t) {
                          return titles::take_title(conn, holder.user_id, holder.title_id);
                        });
}

}  // namespace cv::service::admin
