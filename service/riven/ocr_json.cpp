/*
 * Builds the reply's JSON from the recognised lines in the order given; each box becomes four [x,
 * y] pairs, and no lines give an empty array.
 */
#include "service/riven/ocr_json.hpp"

namespace cv::service::riven {

nlohmann::json to_json(const std::vector<OcrLine>& lines) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& line : lines) {
    nlohmann::json box = nlohmann::json::array();
    for (const auto& corner : line.box) box.push_back({corner.x, corner.y});
    out.push_back({{"text", line.text}, {"score", line.score}, {"box", std::move(box)}});
  }
  return {{"lines", std::move(out)}};
}

}  // namespace cv::service::riven
