/*
 * Compiles the generated JSON in as text; nlohmann's parse throws on first use if it is malformed.
 */
#include "service/world/world_data.hpp"

namespace cv::service::world {
namespace {

constexpr const char* generated_text =
#include "world_data.inc"
    ;

}  // namespace

const nlohmann::json& world_data() {
  static const nlohmann::json data = nlohmann::json::parse(generated_text);
  return data;
}

}  // namespace cv::service::world
