/*
 * Answers quote requests and lets a quote's state be forced. Both handlers take the same path:
 * read the stored inputs for the slugs, then make the quotes from them and the current time, so no
 * finished quote is stored here.
 */
#include "service/relics/market_routes.hpp"

#include "service/core/request.hpp"
#include "service/relics/errors.hpp"
#include "service/relics/relic_json.hpp"
#include "service/relics/market_rules.hpp"

namespace cv::service::relics {

using nlohmann::json;

// `refresh` changes nothing here: a made quote is always as new as the hour.
cv::result<Reply> on_quotes(Market& market, Call& call) {
  auto slugs = slug_list(call.query("slugs").value_or(""));
  // A missing parameter becomes empty text, which slug_list refuses, so it ends in 400 as well.
  if (!slugs) return Reply(Refusal{400, std::string(errors::bad_slugs), slugs.error()});
  auto inputs = market.store.inputs(*slugs);
  if (!inputs) return cv::fail(inputs.error());
  // Read once, so all quotes of an answer are made for the same moment.
  std::int64_t now = market.clock.now_seconds();
  json data = json::array();
  bool partial = false;
  for (std::size_t i = 0; i < slugs->size(); ++i) {
    // Relies on inputs() giving one entry per slug in the same order.
    Quote quote = make_quote((*slugs)[i], (*inputs)[i], now);
    partial = partial || !is_settled(quote);
    data.push_back(to_json(quote));
  }
  return Reply({{"status", partial ? "partial" : "ok"}, {"data", std::move(data)}});
}

cv::result<Reply> on_force_status(Market& market, Call& call) {
  std::string slug = call.param(1);
  auto status = read_body(call, [](const json& body) { return text_field(body, "status"); });
  if (!status) return Reply(bad_input(status.error()));
  if (!is_forcible_status(*status)) {
    return Reply(Refusal{400, std::string(errors::bad_quote_status), "status 须为 refreshing、stale、error 或 fresh"});
  }
  // "fresh" is never stored: it becomes the empty status that removes the forced one.
  if (auto forced = market.store.force_status(slug, *status == "fresh" ? "" : *status); !forced) {
    return cv::fail(forced.error());
  }
  // Read back after the write, so the answer shows the new state. The span covers one slug, so
  // front() has an entry.
  auto inputs = market.store.inputs({&slug, 1});
  if (!inputs) return cv::fail(inputs.error());
  return Reply(to_json(make_quote(slug, inputs->front(), market.clock.now_seconds())));
}

}  // namespace cv::service::relics
