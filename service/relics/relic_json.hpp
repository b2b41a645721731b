#pragma once
// The relic feature's records in the shapes the pages read.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "service/relics/quote_rules.hpp"
#include "service/relics/seed.hpp"

#include "src/common/result.hpp"

namespace cv::service::relics {

cv::result<nlohmann::json> to_json(const Relic& relic);
nlohmann::json to_json(const Alias& alias);
nlohmann::json to_json(const Quote& quote);
// {"settings": {key: value}} from the stored JSON texts.
cv::result<nlohmann::json> profile_state_json(const std::vector<std::pair<std::string, std::string>>& settings);

}  // namespace cv::service::relics
