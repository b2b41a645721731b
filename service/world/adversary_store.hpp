#pragma once
// Players' reports of the adversary weapons' bonuses, per vendor period, and their flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/world/adversary_rules.hpp"

namespace cv::service::world {

struct StockEntry {
  std::int64_t id;
  std::string weapon_en;
  std::string elem;
  std::optional<std::int64_t> pct;
  std::int64_t user_id;
  std::string user_name;
  std::int64_t flag_count;
};

struct StockOwner {
  std::string vendor;
  std::int64_t period;
  std::int64_t user_id;
};

class AdversaryStore {
 public:
  explicit AdversaryStore(Database& db) : db_(db) {}

  cv::result<std::vector<StockEntry>> list(const std::string& vendor, std::int64_t period);
  // Stores the reports the user may change (see may_edit) in one transaction; answers how many.
  cv::result<std::int64_t> save(const std::string& vendor, std::int64_t period, const std::vector<StockReport>& reports,
                                std::int64_t user_id, bool admin, std::int64_t now);
  cv::result<std::optional<StockOwner>> owner(std::int64_t stock_id);
  // False when the user had flagged it already.
  cv::result<bool> flag(std::int64_t stock_id, std::int64_t user_id, const std::string& note, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::world
