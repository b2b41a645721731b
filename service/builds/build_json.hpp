#pragma once
// Builds as the pages read them.
#include <nlohmann/json.hpp>

#include "service/builds/build_store.hpp"
#include "src/common/result.hpp"

namespace cv::service::builds {

// {code, title, visibility, itemName, category, owner: {name}, likes, views, formaCount}
nlohmann::json list_item_json(const StoredBuild& build);
// The whole build with the object's own abilities and stats (from the catalogue entry, which
// may be null when the catalogue no longer has it).
cv::result<nlohmann::json> build_json(const StoredBuild& build, const nlohmann::json& object, bool liked);

}  // namespace cv::service::builds
