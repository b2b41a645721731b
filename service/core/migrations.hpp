#pragma once
// Schema changes, applied in order at start-up and recorded in `schema_version`.
#include <span>
#include <string_view>

#include "service/core/connection.hpp"

namespace cv::service {

struct Migration {
  int version;           // strictly increasing from 1
  std::string_view sql;  // a fixed script, run once
};

// The service's own schema history. Append only: never edit a step that has shipped.
std::span<const Migration> schema_migrations();

// Applies every step newer than the recorded version, all in one transaction, so a
// failure leaves the database as it was.
cv::status migrate(Connection& conn, std::span<const Migration> steps);

}  // namespace cv::service
