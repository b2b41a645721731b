#pragma once
// The seed file the build writes from the pinned game data packages, read into plain records.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "src/common/result.hpp"

namespace cv::service::relics {

struct RelicReward {
  std::string name;
  std::string name_en;
  std::string market_slug;
  std::int64_t ducats = 0;
  std::string rarity;
  std::string chances;  // JSON object: refinement word -> probability
};

struct Relic {
  std::string name;  // era word, a blank, the code: the relic's key
  std::string tier;
  std::string code;
  std::vector<RelicReward> rewards;
};

struct MarketItem {
  std::string slug;
  std::int64_t ducats = 0;
  std::string body;  // the item as the catalogue answers it, JSON
};

struct Alias {
  std::string alias;
  std::string target;
};

struct Seed {
  std::string version;  // changes whenever the content does
  std::vector<Relic> relics;
  std::vector<MarketItem> catalog;
  std::vector<Alias> aliases;  // optional in the file
};

// An error names the file and what in it could not be read.
cv::result<Seed> read_seed(const std::filesystem::path& file);

}  // namespace cv::service::relics
