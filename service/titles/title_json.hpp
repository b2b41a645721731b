#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "service/titles/title_store.hpp"

namespace cv::service::titles {

// {id, displayName, color}
nlohmann::json title_json(const Title& title);
// The worn title as names carry it: {displayName, color}, or null.
nlohmann::json worn_json(const std::optional<WornTitle>& title);
nlohmann::json catalogue_json(const std::vector<Title>& titles);
nlohmann::json own_json(const std::vector<OwnTitle>& titles);

}  // namespace cv::service::titles
