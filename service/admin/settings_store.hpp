#pragma once
// The service's settings in the core's settings table, one key per field.
#include "service/admin/settings_rules.hpp"
#include "service/core/connection.hpp"

namespace cv::service::admin {

// The stored settings; a field never written keeps its default.
cv::result<ServiceSettings> load_settings(Connection& conn);
cv::status save_settings(Connection& conn, const ServiceSettings& settings);

}  // namespace cv::service::admin
