// The warframes a custom room's seats can ask for, from the pinned game data.
#include <string_view>

#include "service/core/json_reply.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {
namespace {

constexpr std::string_view warframe_names[] = {
#include "warframe_names.inc"
};

}  // namespace

// {data: [{name}]}, the same for everyone, so it is made once.
void register_warframe_routes(Router& router) {
  auto list = std::make_shared<nlohmann::json>(nlohmann::json::array());
  for (auto name : warframe_names) list->push_back({{"name", name}});
  router.get("/api/team/warframes", Access::user, [list](Call& call) { send_json(call.res, {{"data", *list}}); });
}

}  // namespace cv::service::team
