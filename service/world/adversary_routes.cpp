/*
 * Serves the vendor stock list, the reports that fill it and the flags raised against them. Input
 * is checked against the rules before the adversary store is called, and the current period comes
 * from the server's clock. A reported batch is checked in full before anything is saved. A flag
 * names only a stored report, so its vendor and period are taken from that row. Refusals go back
 * as replies, while store failures are passed on as errors.
 */
#include "service/world/adversary_routes.hpp"

#include "service/core/request.hpp"
#include "service/world/errors.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

constexpr std::size_t max_reports = 7;  // a vendor's whole stock

Refusal bad_vendor() {
  return {400, std::string(errors::adv_vendor_invalid), "未知的商人"};
}

// Ids are sent as text, and a report without a percentage carries an explicit null.
json entry_json(const StockEntry& entry) {
  return {{"id", std::to_string(entry.id)},
          {"weapon_en", entry.weapon_en},
          {"elem", entry.elem},
          {"pct", entry.pct ? json(*entry.pct) : json(nullptr)},
          {"by", {{"id", std::to_string(entry.user_id)}, {"name", entry.user_name}}},
          {"flagCount", entry.flag_count}};
}

cv::result<StockReport> report_of(const json& entry) {
  if (!entry.is_object()) return cv::fail("每条上报须为对象");
  auto weapon = text_field(entry, "weapon_en");
  auto elem = text_field(entry, "elem");
  // A missing pct and a null one both mean that no percentage was given. The has_field test must
  // come first, because reading a missing key from a const JSON object is undefined. The 0 below
  // only gives first_error a good value to look at and is never stored.
  bool has_pct = has_field(entry, "pct") && !entry["pct"].is_null();
  auto pct = has_pct ? integer_field(entry, "pct") : cv::result<std::int64_t>(0);
  if (auto problem = first_error(weapon, elem, pct)) return cv::fail(*problem);
  return StockReport{*weapon, *elem, has_pct ? std::optional<std::int64_t>(*pct) : std::nullopt};
}

}  // namespace

cv::result<Reply> on_stock(World& world, Call& call) {
  std::string vendor = call.query("vendor").value_or("");
  if (!is_vendor(vendor)) return Reply(bad_vendor());
  auto entries = world.adversary.list(vendor, adversary_period(vendor, world.services.clock.now_ms()));
  if (!entries) return cv::fail(entries.error());
  json list = json::array();
  for (const auto& entry : *entries) list.push_back(entry_json(entry));
  const auto& caller = call.caller();
  // A visitor who is not signed in gets null for me.
  json me = caller ? json{{"id", std::to_string(caller->user_id)}, {"isAdmin", caller->is_admin()}} : json(nullptr);
  return Reply({{"entries", std::move(list)}, {"me", std::move(me)}});
}

// Rows another player reported are left as they are (an administrator may change any); the
// answer counts the rows stored, and refuses when none could be.
cv::result<Reply> on_report_stock(World& world, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto vendor = text_field(*body, "vendor");
  auto win = integer_field(*body, "win");
  if (auto problem = first_error(vendor, win)) return Reply(bad_input(*problem));
  if (!is_vendor(*vendor)) return Reply(bad_vendor());
  std::int64_t period = adversary_period(*vendor, world.services.clock.now_ms());
  // The client sends the period its page was showing. If the rotation has moved on since, the
  // report is refused instead of being filed under the new stock.
  if (auto stale = check_period(*win, period)) return Reply(*stale);
  // A missing key becomes null here, and null then fails the array test.
  const json& entries = (*body)["entries"];
  if (!entries.is_array() || entries.empty() || entries.size() > max_reports) {
    return Reply(Refusal{400, std::string(errors::adv_entries_invalid), "上报须有 1 到 7 条"});
  }
  auto weapons = vendor_weapons(*vendor, period);
  // Nothing is saved until the loop has passed every entry, so one bad entry out of seven leaves
  // the stock as it was.
  std::vector<StockReport> reports;
  for (const auto& entry : entries) {
    auto report = report_of(entry);
    if (!report) return Reply(bad_input(report.error()));
    if (auto refused = check_report(*report, weapons)) return Reply(*refused);
    reports.push_back(std::move(*report));
  }
  const Caller& user = call.user();
  auto saved =
      world.adversary.save(*vendor, period, reports, user.user_id, user.is_admin(), world.services.clock.now_ms());
  if (!saved) return cv::fail(saved.error());
  // Saving only some rows still counts as success: five sent, two of them held by other players,
  // answers 3.
  if (*saved == 0) {
    return Reply(Refusal{409, std::string(errors::adv_edit_denied), "这些武器的加成已由其他玩家上报，可提交异议"});
  }
  return Reply({{"saved", *saved}});
}

cv::result<Reply> on_flag(World& world, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto stock_id = id_field(*body, "stockId");
  auto note = optional_field(*body, "note", trimmed_text_field);
  // The optional note is unwrapped only after this check; a note left out becomes empty text.
  if (auto problem = first_error(stock_id, note)) return Reply(bad_input(*problem));
  std::string text = note->value_or("");
  if (auto refused = check_flag_note(text)) return Reply(*refused);
  auto owner = world.adversary.owner(*stock_id);
  if (!owner) return cv::fail(owner.error());
  if (!*owner) return Reply(Refusal{404, std::string(errors::adv_entry_not_found), "这条上报已不存在"});
  std::int64_t user = call.user().user_id;
  const StockOwner& held = **owner;
  // The period is worked out again for the report's own vendor, since the two vendors count from
  // different anchors. Reports of any other period can no longer be flagged.
  if (held.user_id == user || held.period != adversary_period(held.vendor, world.services.clock.now_ms())) {
    return Reply(Refusal{409, std::string(errors::adv_flag_refused), "不能对自己的或已过期的上报提交异议"});
  }
  auto flagged = world.adversary.flag(*stock_id, user, text, world.services.clock.now_ms());
  if (!flagged) return cv::fail(flagged.error());
  // A false result means this user has already flagged the report.
  if (!*flagged) return Reply(Refusal{409, std::string(errors::adv_flag_refused), "你已对这条上报提交过异议"});
  return Reply::ok();
}

}  // namespace cv::service::world
