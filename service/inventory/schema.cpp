/*
 * Supplies the inventory's single table as one migration step, handed out by schema().
 */
#include "service/inventory/feature.hpp"

namespace cv::service::inventory {
namespace {

// The primary key is the conflict target of the store's upsert. The CHECK repeats max_quantity, so
// raising that constant alone would make saves fail.
constexpr Migration steps[] = {
    {1, R"sql(
      -- One row per item a user holds; an item whose quantity falls to 0 is deleted.
      CREATE TABLE inventory_items (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        name       TEXT NOT NULL,
        qty        INTEGER NOT NULL CHECK (qty BETWEEN 1 AND 999999),
        updated_at INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (user_id, name)
      ) WITHOUT ROWID;
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"inventory", steps};
}

}  // namespace cv::service::inventory
