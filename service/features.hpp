#pragma once
// The service's features, listed once in dependency order (accounts first): the same order
// runs their migrations, their start hooks and registers their routes.
#include <span>
#include <vector>

#include "service/core/migrations.hpp"
#include "service/core/options.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service {

struct Feature {
  FeatureSchema (*schema)();
  // Absent for a feature that only keeps tables other features write and read.
  void (*register_routes)(Router&, Services&);
  // Runs once the database is migrated, before any route serves (seeds); may be absent.
  cv::status (*start)(Database&, const Options&);
};

std::span<const Feature> features();

// The core's schema, then every feature's.
std::vector<FeatureSchema> all_schemas();

}  // namespace cv::service
