#pragma once
// How many migration steps the whole service records once its schema is current.
#include <cstdint>

#include "service/features.hpp"

namespace cv::service::testing {

inline std::int64_t service_step_count() {
  std::int64_t steps = 0;
  for (const auto& schema : all_schemas()) steps += static_cast<std::int64_t>(schema.steps.size());
  return steps;
}

}  // namespace cv::service::testing
