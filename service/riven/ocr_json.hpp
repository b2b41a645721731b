#pragma once
// Recognised lines in the shape the pages read.
#include <nlohmann/json.hpp>
#include <vector>

#include "service/riven/ocr_lines.hpp"

namespace cv::service::riven {

// {lines: [{text, score, box: [[x, y] × 4]}]}
nlohmann::json to_json(const std::vector<OcrLine>& lines);

}  // namespace cv::service::riven
