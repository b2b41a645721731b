#pragma once
// The inventory in SQLite: SQL only, plain records in, results out. A change loads the
// holdings of the names it touches (with whether the relic tables know each name), lets the
// rules change them in memory and writes them back, in one transaction.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/inventory/inventory_rules.hpp"

namespace cv::service::inventory {

struct Item {
  std::string name;
  std::int64_t qty;
};

// What a change came to: refused, or the touched names as they are now.
struct Decision {
  Verdict refusal;
  std::vector<Holding> after;
};

using Change = std::function<Verdict(std::vector<Holding>&)>;

// The same change on a connection whose transaction the caller holds, so that another
// feature's write and the inventory's commit or fail together.
cv::result<Decision> change_holdings(Connection& conn, std::int64_t user_id, const std::vector<std::string>& names,
                                     std::int64_t now, const Change& change);

class InventoryStore {
 public:
  explicit InventoryStore(Database& db) : db_(db) {}

  // The user's items, the most recently changed first.
  cv::result<std::vector<Item>> list(std::int64_t user_id);
  // `names` are distinct; the holdings reach `change` in their order.
  cv::result<Decision> update(std::int64_t user_id, const std::vector<std::string>& names, std::int64_t now,
                              const Change& change);

 private:
  Database& db_;
};

}  // namespace cv::service::inventory
