#include "service/trade/feature.hpp"

namespace cv::service::trade {

// The order book's tables come with trading; until then the figures are those of an empty
// book over the relic feature's catalogue, and the feature keeps no table of its own.
FeatureSchema schema() {
  return {"trade", {}};
}

}  // namespace cv::service::trade
