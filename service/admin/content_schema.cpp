#include "service/admin/content_feature.hpp"

namespace cv::service::admin {

// No tables of its own (see content_feature.hpp); the key keeps a place for later steps.
FeatureSchema content_schema() {
  return {"admin_content", {}};
}

}  // namespace cv::service::admin
