#pragma once
// The figures of the account overview: SQL only, over other features' tables.
#include <cstdint>

#include "service/core/database.hpp"

namespace cv::service::overview {

struct Figures {
  std::int64_t member_days;
  std::int64_t stock;  // items in the inventory
  std::int64_t kinds;  // distinct items
  std::int64_t rooms;  // rooms with a settled round the user played
  std::int64_t drops;  // drops the user got in those rounds
  std::int64_t credit;
};

cv::result<Figures> figures_of(Database& db, std::int64_t user_id, std::int64_t now);

}  // namespace cv::service::overview
