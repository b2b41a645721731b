#include <algorithm>
#include <cctype>
#include <memory>
#include <array>

#include "service/core/clock.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/request.hpp"
#include "service/relics/json.hpp"
#include "service/relics/market_store.hpp"
#include "service/relics/routes.hpp"

namespace cv::service::relics {
namespace {

using nlohmann::json;

// The pages ask in chunks of this many, so a longer list is a fault of the caller.
constexpr std::size_t max_slugs_per_request = 60;
constexpr std::size_t max_slug_length = 120;
// "fresh" lifts a forced state.
constexpr std::array<std::string_view, 4> forcible_statuses{"refreshing", "stale", "error", "fresh"};

bool is_slug(std::string_view text) {
  return !text.empty() && text.size() <= max_slug_length && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::islower(c) || std::isdigit(c) || c == '_';
  });
}

// The comma-separated list, trimmed and lower-cased, without empty entries or repeats.
cv::result<std::vector<std::string>> slug_list(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    std::size_t comma = std::min(text.find(','), text.size());
    std::string slug(text.substr(0, comma));
    text.remove_prefix(std::min(comma + 1, text.size()));
    std::erase_if(slug, [](unsigned char c) { return std::isspace(c); });
    std::transform(slug.begin(), slug.end(), slug.begin(), [](unsigned char c) { return std::tolower(c); });
    if (slug.empty() || std::find(out.begin(), out.end(), slug) != out.end()) continue;
    if (!is_slug(slug)) return cv::fail("物品标识无效：" + slug);
    out.push_back(std::move(slug));
  }
  if (out.empty()) return cv::fail("缺少参数 slugs");
  if (out.size() > max_slugs_per_request) {
    return cv::fail("一次最多查询 " + std::to_string(max_slugs_per_request) + " 个物品，收到 " +
                    std::to_string(out.size()) + " 个");
  }
  return out;
}

// `refresh` changes nothing here: a made quote is always as new as the hour.
void on_quotes(MarketStore& store, Call& call) {
  auto slugs = slug_list(call.req.get_param_value("slugs"));
  if (!slugs) return send_error(call.res, 400, "bad_slugs", slugs.error());
  auto inputs = store.inputs(*slugs);
  if (!inputs) return send_internal_error(call.res, inputs.error());
  std::int64_t now = unix_seconds();
  json data = json::array();
  bool partial = false;
  for (std::size_t i = 0; i < slugs->size(); ++i) {
    Quote quote = make_quote((*slugs)[i], (*inputs)[i], now);
    partial = partial || !is_settled(quote);
    data.push_back(to_json(quote));
  }
  send_json(call.res, {{"status", partial ? "partial" : "ok"}, {"data", std::move(data)}});
}

// The answer is the quote as the pages now get it.
void on_force_status(MarketStore& store, Call& call) {
  std::string slug = call.param(1);
  auto status = read_body(call.req, [](const json& body) { return text_field(body, "status"); });
  if (!status) return send_bad_body(call.res, status.error());
  if (std::find(forcible_statuses.begin(), forcible_statuses.end(), *status) == forcible_statuses.end()) {
    return send_error(call.res, 400, "bad_status", "status 须为 refreshing、stale、error 或 fresh");
  }
  if (auto forced = store.force_status(slug, *status == "fresh" ? "" : *status); !forced) {
    return send_internal_error(call.res, forced.error());
  }
  auto inputs = store.inputs({&slug, 1});
  if (!inputs) return send_internal_error(call.res, inputs.error());
  send_json(call.res, to_json(make_quote(slug, inputs->front(), unix_seconds())));
}

}  // namespace

void register_market_routes(Router& router, Services& services) {
  auto store = std::make_shared<MarketStore>(services.db);
  router.get("/api/market/quotes", Access::open, [store](Call& call) { on_quotes(*store, call); });
  router.put("/api/admin/market/quotes/([a-z0-9_]{1,120})", Access::admin,
             [store](Call& call) { on_force_status(*store, call); });
}

}  // namespace cv::service::relics
