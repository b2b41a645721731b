#pragma once
// The service's features, listed once in dependency order (accounts first): the same order
// registers their routes and runs their migrations.
#include <span>
#include <vector>

#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service {

struct Feature {
  FeatureSchema (*schema)();
  void (*register_routes)(Router&, Services&);
};

std::span<const Feature> features();

// The core's schema, then every feature's.
std::vector<FeatureSchema> all_schemas();

}  // namespace cv::service
