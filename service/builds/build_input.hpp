#pragma once
// A save's body read, checked, and made into what is stored: every slot's mod data, drain,
// the forma count and the capacity used are derived here from the catalogue by unique name;
// what the client sent for them is never kept.
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "service/builds/build_store.hpp"
#include "service/builds/catalog_store.hpp"
#include "service/core/reply.hpp"
#include "src/common/result.hpp"

namespace cv::service::builds {

struct BuildInput {
  std::string title;
  std::string category;
  std::string item_unique;
  std::string description;
  std::string visibility;
  nlohmann::json slots;      // list, as sent
  nlohmann::json abilities;  // object, as sent; null when absent
};

cv::result<BuildInput> build_input_from_json(const nlohmann::json& body);

// The fields to store, or the refusal of the first thing that does not hold.
cv::result<std::variant<Refusal, BuildFields>> derive_fields(CatalogStore& catalog, const BuildInput& input);

}  // namespace cv::service::builds
