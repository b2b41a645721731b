/*
 * Serves the nickname dictionary as one whole list. A read turns the stored aliases into JSON; a
 * write parses and checks the entire body first, and only then lets decide open the transaction
 * that replaces the list and records the change.
 */
#include "service/admin/alias_routes.hpp"

#include "service/admin/alias_rules.hpp"
#include "service/core/request.hpp"
#include "service/relics/relic_json.hpp"
#include "service/relics/relic_store.hpp"

namespace cv::service::admin {

cv::result<Reply> on_aliases(Content& content, Call&) {
  auto aliases = content.services.db.with(relics::aliases_of);
  if (!aliases) return cv::fail(aliases.error());
  nlohmann::json list = nlohmann::json::array();
  for (const auto& alias : *aliases) list.push_back(relics::to_json(alias));
  return Reply({{"aliases", std::move(list)}});
}

cv::result<Reply> on_write_aliases(Content& content, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto read = aliases_from_json(*body);
  if (auto* refused = std::get_if<Refusal>(&read)) return Reply(*refused);
  const auto& aliases = std::get<std::vector<relics::Alias>>(read);
  // Counts a repeated nickname once: entries for a, b and a again are recorded and answered as 2,
  // not 3.
  const std::size_t count = distinct_aliases(aliases);
  return decide(content, call, [&](Connection& conn, std::int64_t now) -> cv::result<Outcome> {
    if (auto written = relics::replace_aliases(conn, aliases, now); !written) return cv::fail(written.error());
    return Outcome{Decided{"aliases.write", "aliases", {{"count", count}}, {{"ok", true}, {"count", count}}}};
  });
}

}  // namespace cv::service::admin
