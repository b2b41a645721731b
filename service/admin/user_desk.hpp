#pragma once
// The user directory as staff read it, and the one change of a user it makes (the role): SQL only.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/core/connection.hpp"

namespace cv::service::admin {

// {items, total}: users whose name or address holds `keyword` (any user when empty), the newest
// first; each {id, uid, username, email, role, created_at, disabled_at, creditScore, title}.
cv::result<nlohmann::json> user_page(Connection& conn, const std::string& keyword, int page, int page_size,
                                     std::int64_t now);
// The user's whole file as the profile drawer reads it; nothing when there is no such user.
cv::result<std::optional<nlohmann::json>> user_profile(Connection& conn, std::int64_t user_id, std::int64_t now);

cv::result<std::optional<std::string>> role_of(Connection& conn, std::int64_t user_id);
cv::status set_role(Connection& conn, std::int64_t user_id, const std::string& role);

}  // namespace cv::service::admin
