#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "service/core/json_reply.hpp"
#include "service/core/request.hpp"
#include "service/relics/json.hpp"
#include "service/relics/profile_store.hpp"
#include "service/relics/routes.hpp"

namespace cv::service::relics {
namespace {

using nlohmann::json;

// The settings the relic, lookup and room pages keep; nothing else is stored.
constexpr std::array<std::string_view, 5> setting_keys{"lookupPanels", "era", "refinement", "history", "relicValues"};
// Far above what the pages write (a dozen panels, a lookup history), far below a burden.
constexpr std::size_t max_setting_bytes = 64 * 1024;

void send_state(ProfileStore& store, Call& call) {
  auto settings = store.settings(call.user().user_id);
  if (!settings) return send_internal_error(call.res, settings.error());
  send_json(call.res, profile_state_json(*settings));
}

void on_put_setting(ProfileStore& store, Call& call) {
  std::string key = call.param(1);
  if (std::find(setting_keys.begin(), setting_keys.end(), key) == setting_keys.end()) {
    return send_error(call.res, 404, "unknown_setting", "没有这个设置项：" + key);
  }
  auto body = read_json_body(call.req);
  if (!body) return send_bad_body(call.res, body.error());
  if (!has_field(*body, "value")) return send_bad_body(call.res, "缺少参数 value");
  std::string value = (*body)["value"].dump();
  if (value.size() > max_setting_bytes) {
    return send_error(call.res, 413, "setting_too_large",
                      "设置内容过大（上限 " + std::to_string(max_setting_bytes / 1024) + " KB）");
  }
  if (auto saved = store.put(call.user().user_id, key, value); !saved) {
    return send_internal_error(call.res, saved.error());
  }
  send_state(store, call);
}

}  // namespace

void register_profile_routes(Router& router, Services& services) {
  auto store = std::make_shared<ProfileStore>(services.db);
  router.get("/api/profile/state", Access::user, [store](Call& call) { send_state(*store, call); });
  router.put("/api/profile/settings/([^/]+)", Access::user, [store](Call& call) { on_put_setting(*store, call); });
}

}  // namespace cv::service::relics
