/*
 * Turns titles into the JSON the pages read. Both lists reuse title_json for their items and sit
 * under "titles", an empty one as [] rather than null.
 */
#include "service/titles/title_json.hpp"

namespace cv::service::titles {

using nlohmann::json;

json title_json(const Title& title) {
  return {{"id", title.id}, {"displayName", title.display_name}, {"color", title.color}};
}

json worn_json(const std::optional<WornTitle>& title) {
  // nullptr becomes JSON null, so the key stays present for a user who wears nothing.
  if (!title) return nullptr;
  return {{"displayName", title->display_name}, {"color", title->color}};
}

json catalogue_json(const std::vector<Title>& titles) {
  json list = json::array();
  for (const auto& title : titles) list.push_back(title_json(title));
  return {{"titles", list}};
}

json own_json(const std::vector<OwnTitle>& titles) {
  json list = json::array();
  for (const auto& own : titles) {
    json item = title_json(own.title);
    item["equipped"] = own.equipped;
    list.push_back(item);
  }
  return {{"titles", list}};
}

}  // namespace cv::service::titles
