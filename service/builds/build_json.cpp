/*
 * Shapes stored builds into the JSON the pages read. The list form copies plain fields and can't
 * fail on stored text, while the full form also parses the saved slots and abilities and adds what
 * the catalogue says of the object.
 */
#include "service/builds/build_json.hpp"

#include "service/core/clock.hpp"
#include "service/core/stored_json.hpp"

namespace cv::service::builds {

using nlohmann::json;

json list_item_json(const StoredBuild& build) {
  return {{"code", build.code},
          {"title", build.fields.title},
          {"visibility", build.fields.visibility},
          {"itemName", build.fields.item_name},
          {"category", build.fields.category},
          {"owner", {{"name", build.owner_name}}},
          {"likes", build.likes},
          {"views", build.views},
          {"formaCount", build.fields.forma_count}};
}

cv::result<json> build_json(const StoredBuild& build, const json& object, bool liked) {
  // Slots and abilities are stored as JSON text. If either can't be read back, the whole answer
  // fails rather than going out without it.
  auto slots = stored_json(build.fields.slots);
  if (!slots) return cv::fail(slots.error());
  auto abilities = stored_json(build.fields.abilities);
  if (!abilities) return cv::fail(abilities.error());
  const bool known = object.is_object();
  // The owner's id goes out as a string, so 12 becomes "12". For an object the catalogue has lost,
  // objectAbilities is [] and objectStats is {}, so the keys and their types stay the same.
  return json{{"code", build.code},
              {"title", build.fields.title},
              {"category", build.fields.category},
              {"itemName", build.fields.item_name},
              {"itemUnique", build.fields.item_unique},
              {"description", build.fields.description},
              {"visibility", build.fields.visibility},
              {"slots", std::move(*slots)},
              {"abilities", std::move(*abilities)},
              {"objectAbilities", known ? object.value("abilities", json::array()) : json::array()},
              {"objectStats", known ? object.value("stats", json::object()) : json::object()},
              {"owner", {{"id", std::to_string(build.owner_id)}, {"name", build.owner_name}}},
              {"liked", liked},
              {"likes", build.likes},
              {"views", build.views},
              {"formaCount", build.fields.forma_count},
              {"capacityUsed", build.fields.capacity_used},
              {"updatedAt", iso_utc_millis(build.updated_at)}};
}

}  // namespace cv::service::builds
