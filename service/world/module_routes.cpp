/*
 * Answers the hub's module requests and lets an administrator freeze a module. A key is looked up
 * in module_data, StaleStore supplies the time of a mark if there is one, and the module's
 * function is called for that time or for now. Only the time of a mark is stored, so a frozen
 * answer is computed anew from it on each request.
 */
#include "service/world/module_routes.hpp"

#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/world/errors.hpp"
#include "service/world/modules.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

Refusal unknown_module() {
  return {404, std::string(errors::unknown_module), "没有这个世界模块"};
}

}  // namespace

// A module marked stale answers the copy it had when it was marked, with that time.
cv::result<Reply> on_module(World& world, Call& call) {
  std::string key = call.param(1);
  ModuleData data = module_data(key);
  if (!data) return Reply(unknown_module());
  auto marked = world.stale.marked_at(key);
  if (!marked) return cv::fail(marked.error());
  // The same moment feeds data and fetchedAt, so the two agree in a frozen answer.
  std::int64_t at = marked->value_or(world.services.clock.now_ms());
  return Reply({{"status", *marked ? "stale" : "ok"},
                {"stale", marked->has_value()},
                {"fetchedAt", iso_utc_millis(at)},
                {"data", data(at)}});
}

cv::result<Reply> on_bounty_filters(World&, Call&) {
  return Reply(bounty_filters());
}

cv::result<Reply> on_mark_stale(World& world, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto module = text_field(*body, "module");
  auto stale = bool_field(*body, "stale");
  if (auto problem = first_error(module, stale)) return Reply(bad_input(*problem));
  // Checked before writing, so no key gets marked here that on_module would refuse.
  if (!module_data(*module)) {
    return Reply(Refusal{400, std::string(errors::unknown_module), "没有这个世界模块"});
  }
  if (auto marked = world.stale.mark(*module, *stale, world.services.clock.now_ms()); !marked) {
    return cv::fail(marked.error());
  }
  return Reply({{"module", *module}, {"stale", *stale}});
}

}  // namespace cv::service::world
