#include "service/riven/feature.hpp"

namespace cv::service::riven {

// Recognition keeps nothing: the image and its lines live only as long as the request.
FeatureSchema schema() {
  return {"riven", {}};
}

}  // namespace cv::service::riven
