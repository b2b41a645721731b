#pragma once
// Schema changes, applied in order at start-up and recorded per feature in `schema_version`,
// so each feature numbers its own steps and never has to know another feature's history.
#include <span>
#include <string_view>

#include "service/core/connection.hpp"

namespace cv::service {

struct Migration {
  int version;           // strictly increasing from 1 within its feature
  std::string_view sql;  // a fixed script, run once
};

struct FeatureSchema {
  std::string_view feature;  // the key its versions are recorded under
  std::span<const Migration> steps;
};

// The core's own tables (settings, outbox). Append only: never edit a step that has shipped.
FeatureSchema core_schema();

// Applies every step newer than the version recorded for its feature, feature by feature in
// the order given, all in one transaction, so a failure leaves the database as it was.
cv::status migrate(Connection& conn, std::span<const FeatureSchema> features);

}  // namespace cv::service
