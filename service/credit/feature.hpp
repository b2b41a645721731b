#pragma once
// Every user's credit: a score from 0 to 100 kept as a ledger of signed changes, which the
// market, the rooms and moderation write and the account and trader pages read.
#include "service/core/migrations.hpp"

namespace cv::service::credit {

FeatureSchema schema();

}  // namespace cv::service::credit
