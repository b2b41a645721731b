/*
 * Lists, creates, edits and deletes announcements for the console. A write reads its input and
 * checks its form before decide opens a transaction; inside it the stored row is looked up where
 * one is needed, changed, and described for the decision record. Creating and updating also work
 * out whether the item has just gone live, and tell the users' pages only once decide has returned
 * successfully.
 */
#include "service/admin/content_announce_routes.hpp"

#include <string>
#include <tuple>

#include "service/admin/content_announce_rules.hpp"
#include "service/admin/content_errors.hpp"
#include "service/announce/announce_store.hpp"
#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/core/text_controls.hpp"
#include "service/core/time_json.hpp"
#include "service/core/user_topic.hpp"

namespace cv::service::admin {
namespace {

using announce::Announcement;
using nlohmann::json;

// Ids go out as text because a JavaScript number cannot hold every 64-bit integer exactly. An
// unset start or end is passed on to iso_time_or_null as it is.
json item_json(const announce::ReadAnnouncement& read) {
  const Announcement& a = read.item;
  return {{"id", std::to_string(a.id)},
          {"title", a.title},
          {"body", a.body},
          {"type", a.type},
          {"pinned", a.pinned},
          {"published", a.published},
          {"starts_at", iso_time_or_null(a.starts_at)},
          {"ends_at", iso_time_or_null(a.ends_at)},
          {"created_at", iso_utc_millis(a.created_at)},
          {"updated_at", iso_utc_millis(a.updated_at)},
          {"read_count", read.reads}};
}

// The fields are all read first and dereferenced only after first_error has found none of them
// bad; the two times then go through the same pattern. The title is passed on with any control
// characters it holds, for check_announcement to refuse, while the body goes through
// without_controls here, which is why that check does not test the body for them.
cv::result<AnnouncementForm> form_from_json(const json& body) {
  auto title = trimmed_text_field(body, "title");
  auto text = trimmed_text_field(body, "body");
  auto type = text_field(body, "type");
  auto pinned = bool_field(body, "pinned");
  auto published = bool_field(body, "published");
  auto starts = text_field(body, "startsAt");
  auto ends = text_field(body, "endsAt");
  if (auto bad = first_error(title, text, type, pinned, published, starts, ends)) return cv::fail(*bad);
  auto starts_at = read_shown_time(trim(*starts));
  auto ends_at = read_shown_time(trim(*ends));
  if (auto bad = first_error(starts_at, ends_at)) return cv::fail(*bad);
  return AnnouncementForm{std::move(*title), without_controls(*text), std::move(*type), *pinned, *published, *starts_at,
                          *ends_at};
}

// Overwrites only what the editor may set. The id, created_at and updated_at stay as they are, so
// callers set updated_at themselves.
void apply(Announcement& item, const AnnouncementForm& form) {
  item.title = form.title;
  item.body = form.body;
  item.type = form.type;
  item.pinned = form.pinned;
  item.published = form.published;
  item.starts_at = form.starts_at;
  item.ends_at = form.ends_at;
}

Refusal gone() {
  return Refusal{404, std::string(content_errors::announcement_gone), "这条公告不存在"};
}

// The body is left out, so the decision record keeps only the title, type and published state.
json detail_of(const Announcement& item) {
  return {{"title", item.title}, {"type", item.type}, {"published", item.published}};
}

// Every signed-in page hears of an announcement that has just gone live; the others load the
// list when they open.
void tell_everyone(Content& content) {
  auto users = content.services.db.with(
      [](Connection& conn) { return conn.rows<std::tuple<std::int64_t>>("SELECT id FROM users"); });
  // By now the announcement is committed, so a failed read of the users drops the notice and
  // leaves the reply as it is.
  if (!users) return;
  for (const auto& [id] : *users) content.services.hub.publish(user_topic(id), {"announce", "{}"});
}

}  // namespace

cv::result<Reply> on_announcements(Content& content, Call&) {
  auto items = content.services.db.with([](Connection& conn) { return announce::all_announcements(conn); });
  if (!items) return cv::fail(items.error());
  json list = json::array();
  for (const auto& item : *items) list.push_back(item_json(item));
  return Reply({{"items", std::move(list)}});
}

cv::result<Reply> on_create_announcement(Content& content, Call& call) {
  auto form = read_body(call, form_from_json);
  if (!form) return Reply(bad_input(form.error()));
  if (auto refused = check_announcement(*form)) return Reply(*refused);
  // Set inside the transaction but acted on after it, so that a page reloading on the notice finds
  // the row already committed.
  bool went_live = false;
  auto reply = decide(content, call, [&](Connection& conn, std::int64_t now) -> cv::result<Outcome> {
    Announcement item;
    item.created_at = now;
    item.updated_at = now;
    apply(item, *form);
    auto id = announce::publish(conn, item);
    if (!id) return cv::fail(id.error());
    went_live = announce::is_live(item, now);
    return Outcome{Decided{"announcement.create",
                           subject_of("announcement", *id),
                           detail_of(item),
                           {{"ok", true}, {"id", std::to_string(*id)}}}};
  });
  // went_live can already be true when recording the decision fails, so the reply must be a
  // success as well.
  if (reply && went_live) tell_everyone(content);
  return reply;
}

cv::result<Reply> on_update_announcement(Content& content, Call& call) {
  // The route admits 1 to 18 digits here, so stoll neither meets other text nor overflows:
  // eighteen nines still fit in 64 bits.
  const std::int64_t id = std::stoll(call.param(1));
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  // {published} alone publishes or takes down; anything else is the whole record.
  std::optional<AnnouncementForm> form;
  // Exactly one of form and published holds a value once the branch below is through; the change
  // relies on this to choose what it writes.
  std::optional<bool> published;
  // The presence of a title decides. Without one, only published is read and the other fields of
  // the body are ignored.
  if (has_field(*body, "title")) {
    auto read = form_from_json(*body);
    if (!read) return Reply(bad_input(read.error()));
    if (auto refused = check_announcement(*read)) return Reply(*refused);
    form = std::move(*read);
  } else {
    auto read = bool_field(*body, "published");
    if (!read) return Reply(bad_input(read.error()));
    published = *read;
  }
  bool went_live = false;
  auto reply = decide(content, call, [&](Connection& conn, std::int64_t now) -> cv::result<Outcome> {
    auto found = announce::find_announcement(conn, id);
    if (!found) return cv::fail(found.error());
    if (!*found) return Outcome{gone()};
    // found is a result around an optional, hence two steps: the first test is for a failed query,
    // the second for no such row.
    Announcement item = std::move(**found);
    // Taken before the edits below, which overwrite the fields that liveness depends on.
    const bool was_live = announce::is_live(item, now);
    if (form) apply(item, *form);
    if (published) item.published = *published;
    item.updated_at = now;
    if (auto written = announce::rewrite_announcement(conn, item); !written) return cv::fail(written.error());
    // Only a change from not live to live counts. Correcting the title of a live item gives true
    // before and true after, so nobody is notified again; publishing a hidden one within its time
    // window gives false, then true.
    went_live = !was_live && announce::is_live(item, now);
    return Outcome{Decided{form ? "announcement.update" : "announcement.publish", subject_of("announcement", id),
                           detail_of(item)}};
  });
  // A refusal is also a successful reply, but it returns before went_live is set, so a missing
  // announcement notifies nobody.
  if (reply && went_live) tell_everyone(content);
  return reply;
}

cv::result<Reply> on_delete_announcement(Content& content, Call& call) {
  const std::int64_t id = std::stoll(call.param(1));
  return decide(content, call, [&](Connection& conn, std::int64_t) -> cv::result<Outcome> {
    // Read before deleting, both to answer 404 for an unknown id and to keep the title and type
    // for the record once the row is gone.
    auto found = announce::find_announcement(conn, id);
    if (!found) return cv::fail(found.error());
    if (!*found) return Outcome{gone()};
    if (auto deleted = announce::delete_announcement(conn, id); !deleted) return cv::fail(deleted.error());
    return Outcome{Decided{"announcement.delete", subject_of("announcement", id), detail_of(**found)}};
  });
}

}  // namespace cv::service::admin
