#pragma once
// The nickname dictionary as staff write it: pure, no SQL, no HTTP.
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "service/core/reply.hpp"
#include "service/relics/seed.hpp"

namespace cv::service::admin {

// {aliases: [{alias, target}]}, both sides trimmed; every entry must have a nickname of at most
// 32 characters and a target of at most 120, neither empty nor holding control characters, and
// there are at most 5000 entries. The refusal names the first entry that fails.
std::variant<std::vector<relics::Alias>, Refusal> aliases_from_json(const nlohmann::json& body);

// How many nicknames the dictionary holds once written: a nickname listed twice counts once.
std::size_t distinct_aliases(const std::vector<relics::Alias>& aliases);

}  // namespace cv::service::admin
