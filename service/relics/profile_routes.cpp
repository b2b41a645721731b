#include "service/relics/profile_routes.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "service/core/request.hpp"
#include "service/relics/errors.hpp"
#include "service/relics/relic_json.hpp"

namespace cv::service::relics {
namespace {

// The settings the relic, lookup and room pages keep; nothing else is stored.
constexpr std::array<std::string_view, 5> setting_keys{"lookupPanels", "era", "refinement", "history", "relicValues"};
// Far above what the pages write (a dozen panels, a lookup history), far below a burden.
constexpr std::size_t max_setting_bytes = 64 * 1024;

}  // namespace

cv::result<Reply> on_profile_state(ProfileStore& store, Call& call) {
  auto settings = store.settings(call.user().user_id);
  if (!settings) return cv::fail(settings.error());
  auto state = profile_state_json(*settings);
  if (!state) return cv::fail(state.error());
  return Reply(*state);
}

cv::result<Reply> on_put_setting(ProfileStore& store, Call& call) {
  std::string key = call.param(1);
  if (std::find(setting_keys.begin(), setting_keys.end(), key) == setting_keys.end()) {
    return Reply(Refusal{404, std::string(errors::unknown_setting), "没有这个设置项：" + key});
  }
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  if (!has_field(*body, "value")) return Reply(bad_input("缺少参数 value"));
  // Measured on the text as sent, never on a copy written back from it.
  if (call.body().size() > max_setting_bytes) {
    return Reply(Refusal{413, std::string(errors::setting_too_large),
                         "设置内容过大（上限 " + std::to_string(max_setting_bytes / 1024) + " KB）"});
  }
  std::string value = (*body)["value"].dump();
  if (auto saved = store.put(call.user().user_id, key, value); !saved) return cv::fail(saved.error());
  return on_profile_state(store, call);
}

}  // namespace cv::service::relics
