// The inventory's rules as tables: names as pages send them, the quantity ranges, removal at
// 0, the known-name rule and trades that register all rows or none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "service/inventory/inventory_rules.hpp"

namespace cv::service::inventory {
namespace {

// A Verdict that tests true is a refusal. An allowed change has none and maps to the empty string,
// which is why the tables below write "" for allowed.
std::string code_of(const Verdict& verdict) {
  return verdict ? verdict->code : "";
}

// Repeats a whole string rather than a char, so a character of several bytes stays intact: 60
// times 蓝 is 60 characters but 180 bytes in UTF-8.
std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Normalising trims the ends and folds inner runs of blanks, tabs and newlines to one space. It
// does not shorten: a name of 61 characters comes out at 61 and is left for check_name to refuse.
TEST(InventoryRules, NamesAreNormalisedAndHeldToSixtyCharacters) {
  struct {
    std::string sent, name, code;
  } cases[] = {
      {"  Loki Prime   蓝图 ", "Loki Prime 蓝图", ""},
      {"a\t\nb", "a b", ""},
      {"", "", "INVENTORY_NAME_REQUIRED"},
      {" \t ", "", "INVENTORY_NAME_REQUIRED"},
      {repeated("蓝", 60), repeated("蓝", 60), ""},  // characters, not bytes
      {repeated("蓝", 61), repeated("蓝", 61), "INVENTORY_NAME_TOO_LONG"},
      {repeated("a", 61), repeated("a", 61), "INVENTORY_NAME_TOO_LONG"},
  };
  for (const auto& c : cases) {
    // The check gets the normalised name, so " \t " has already become empty and is refused as a
    // missing name.
    std::string name = normalized_name(c.sent);
    EXPECT_EQ(name, c.name) << c.sent;
    EXPECT_EQ(code_of(check_name(name)), c.code) << c.sent;
  }
}

// One row for both set_quantity and adjust: the amount is the new quantity for the first and a
// signed step for the second. The Holding lists the name, the quantity held and whether the name
// is known.
struct Step {
  const char* what;
  Holding item;
  std::int64_t amount;
  std::string code;        // empty: allowed
  std::int64_t after = 0;  // the quantity when allowed
  int status = 0;          // the refusal's status when refused
};

TEST(InventoryRules, SettingAQuantity) {
  const Step cases[] = {
      {"a known new item", {"Loki Prime 蓝图", 0, true}, 3, "", 3},
      {"the largest quantity", {"Loki Prime 蓝图", 2, true}, 999999, "", 999999},
      {"0 removes", {"Loki Prime 蓝图", 5, true}, 0, "", 0},
      {"0 of an item not held", {"Loki Prime 蓝图", 0, true}, 0, "", 0},
      {"one past the largest", {"Loki Prime 蓝图", 2, true}, 1000000, "INVENTORY_BAD_QUANTITY", 0, 400},
      {"a negative quantity", {"Loki Prime 蓝图", 2, true}, -1, "INVENTORY_BAD_QUANTITY", 0, 400},
      {"an unknown new name", {"自制物品", 0, false}, 1, "INVENTORY_UNKNOWN_ITEM", 0, 400},
      // A newer seed may drop a name; its holder can still change or remove it.
      {"an unknown name already held", {"旧物品", 4, false}, 7, "", 7},
      {"removing an unknown name held", {"旧物品", 4, false}, 0, "", 0},
  };
  // Copied per case because set_quantity writes the new quantity into the holding it is given.
  for (auto c : cases) {
    std::int64_t before = c.item.qty;
    Verdict verdict = set_quantity(c.item, c.amount);
    EXPECT_EQ(code_of(verdict), c.code) << c.what;
    // A refusal must leave the holding alone, so the old quantity is expected and the row's after
    // is ignored: for 1000000 on a holding of 2 the result is still 2.
    EXPECT_EQ(c.item.qty, c.code.empty() ? c.after : before) << c.what;
    if (verdict) {
      EXPECT_EQ(verdict->status, c.status) << c.what;
    }
  }
}

// The step and the resulting total have separate limits. A step of 1000000 is a bad delta with
// status 400, while 1 + 999999 = 1000000 is a valid step past the largest total, with status 409.
// Going below zero is no fault: 3 - 8 ends at 0.
TEST(InventoryRules, AdjustingAQuantity) {
  const Step cases[] = {
      {"adding to a new item", {"Ash Prime 蓝图", 0, true}, 5, "", 5},
      {"adding to a held item", {"Ash Prime 蓝图", 3, true}, 7, "", 10},
      {"lowering", {"Ash Prime 蓝图", 10, true}, -5, "", 5},
      {"lowering to 0 removes", {"Ash Prime 蓝图", 3, true}, -3, "", 0},
      {"lowering below 0 removes", {"Ash Prime 蓝图", 3, true}, -8, "", 0},
      {"the largest step", {"Ash Prime 蓝图", 0, true}, 999999, "", 999999},
      {"past the largest quantity", {"Ash Prime 蓝图", 1, true}, 999999, "INVENTORY_QUANTITY_LIMIT", 0, 409},
      {"a step out of range", {"Ash Prime 蓝图", 0, true}, 1000000, "INVENTORY_BAD_DELTA", 0, 400},
      {"a negative step out of range", {"Ash Prime 蓝图", 3, true}, -1000000, "INVENTORY_BAD_DELTA", 0, 400},
      {"an unknown new name", {"自制物品", 0, false}, 1, "INVENTORY_UNKNOWN_ITEM", 0, 400},
  };
  for (auto c : cases) {
    std::int64_t before = c.item.qty;
    Verdict verdict = adjust(c.item, c.amount);
    EXPECT_EQ(code_of(verdict), c.code) << c.what;
    // As with setting, a refused step keeps the quantity that was there before.
    EXPECT_EQ(c.item.qty, c.code.empty() ? c.after : before) << c.what;
    if (verdict) {
      EXPECT_EQ(verdict->status, c.status) << c.what;
    }
  }
}

TEST(InventoryRules, TradesRegisterEveryRowOrNone) {
  struct Case {
    const char* what;
    std::vector<TradeRow> rows;
    std::string code;                 // empty: allowed
    std::string text;                 // the refusal's text, when refused
    std::vector<std::int64_t> after;  // Ash, Loki, 旧物品 afterwards
  };
  // A row may carry 1 to 9999, but the total may go beyond that: 1 + 9999 = 10000 is allowed. Rows
  // with the same name add up, so 1 + 2 + 3 gives 6.
  const std::vector<Case> cases = {
      {"two rows", {{"Ash Prime 蓝图", 2}, {"Loki Prime 蓝图", 9999}}, "", "", {3, 9999, 4}},
      {"one name twice", {{"Ash Prime 蓝图", 2}, {"Ash Prime 蓝图", 3}}, "", "", {6, 0, 4}},
      {"no rows", {}, "INVENTORY_BATCH_SIZE", "先填写至少 1 种物品", {1, 0, 4}},
      {"seven rows",
       std::vector<TradeRow>(7, {"Ash Prime 蓝图", 1}),
       "INVENTORY_BATCH_SIZE",
       "一次最多登记 6 行",
       {1, 0, 4}},
      {"a quantity of 0",
       {{"Ash Prime 蓝图", 1}, {"Loki Prime 蓝图", 0}},
       "INVENTORY_BAD_QUANTITY",
       "第 2 行：数量需为 1–9999",
       {1, 0, 4}},
      {"a quantity of 10000",
       {{"Ash Prime 蓝图", 10000}},
       "INVENTORY_BAD_QUANTITY",
       "第 1 行：数量需为 1–9999",
       {1, 0, 4}},
      // The first fault in row order is reported, and the good row before it is not registered.
      {"an unknown name in row 2, a bad quantity in row 4",
       {{"Ash Prime 蓝图", 1}, {"自制物品", 1}, {"Loki Prime 蓝图", 1}, {"Ash Prime 蓝图", 0}},
       "INVENTORY_UNKNOWN_ITEM",
       "第 2 行：未收录：请从联想列表选择游戏内物品，不支持自定义",
       {1, 0, 4}},
      {"an unknown name",
       {{"Ash Prime 蓝图", 1}, {"自制物品", 1}},
       "INVENTORY_UNKNOWN_ITEM",
       "第 2 行：未收录：请从联想列表选择游戏内物品，不支持自定义",
       {1, 0, 4}},
      {"a name too long", {{repeated("a", 61), 1}}, "INVENTORY_NAME_TOO_LONG", "第 1 行：物品名最长 60 字", {1, 0, 4}},
      {"a full row on a held item", {{"Ash Prime 蓝图", 9999}}, "", "", {10000, 0, 4}},
      {"an unknown name already held", {{"旧物品", 5}}, "", "", {1, 0, 9}},
  };
  for (const auto& c : cases) {
    // Built anew per case because trade changes it in place. The starting quantities 1, 0 and 4
    // are what the refused cases expect to find again.
    std::vector<Holding> items = {
        {"Ash Prime 蓝图", 1, true}, {"Loki Prime 蓝图", 0, true}, {"自制物品", 0, false}, {"旧物品", 4, false}};
    Verdict verdict = trade(items, c.rows);
    EXPECT_EQ(code_of(verdict), c.code) << c.what;
    if (verdict) {
      // The text is compared in full because it carries the row number, counted from 1.
      EXPECT_EQ(verdict->text, c.text) << c.what;
    }
    // Index 3 is 旧物品, a name that is unknown but held; index 2 is the unknown name nobody holds.
    EXPECT_EQ((std::vector<std::int64_t>{items[0].qty, items[1].qty, items[3].qty}), c.after) << c.what;
  }
}

TEST(InventoryRules, ATradePastTheLargestQuantityIsRefusedWhole) {
  std::vector<Holding> items = {{"Ash Prime 蓝图", 999990, true}, {"Loki Prime 蓝图", 0, true}};
  // Row 1 alone would be fine, 0 + 3. Row 2 gives 999990 + 10 = 1000000, one past the limit, so
  // Loki must still be 0 afterwards. Rows find their holding by name, not by position.
  Verdict verdict = trade(items, {{"Loki Prime 蓝图", 3}, {"Ash Prime 蓝图", 10}});
  // Stops here if the trade was allowed, since the lines below read through the verdict.
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->code, "INVENTORY_QUANTITY_LIMIT");
  EXPECT_EQ(verdict->status, 409);
  EXPECT_EQ(verdict->text, "第 2 行：数量最多 999999");
  EXPECT_EQ(items[0].qty, 999990);
  EXPECT_EQ(items[1].qty, 0);
}

}  // namespace
}  // namespace cv::service::inventory
