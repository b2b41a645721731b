/*
 * Turns the compiled-in list of names into JSON and serves it under "data".
 */
#include "service/team/warframe_routes.hpp"

#include <string_view>

namespace cv::service::team {
namespace {

constexpr std::string_view warframe_names[] = {
#include "warframe_names.inc"
};

}  // namespace

nlohmann::json warframe_list() {
  auto list = nlohmann::json::array();
  // The double braces make an object with one key, not a two-element array.
  for (auto name : warframe_names) list.push_back({{"name", name}});
  return list;
}

cv::result<Reply> on_warframes(const nlohmann::json& list, Call&) {
  return Reply({{"data", list}});
}

}  // namespace cv::service::team
