#pragma once
// The riven stats a listing may carry, by the game's stat identifier, as the riven pages' stat
// table names them (web/riven/riven_stats.ts; a web test keeps the two alike).
#include <string_view>

namespace cv::service::riven {

struct KnownStat {
  std::string_view tag;
  // A splice result: always a positive line.
  bool spliced;
};

// The stat with this tag, or none.
const KnownStat* known_stat(std::string_view tag);

}  // namespace cv::service::riven
