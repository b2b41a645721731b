// Each user's inventory over real HTTP with the build's real relic seed: only names the relic
// tables know, the pages' ranges, 0 removes, a DELETE carries its name in its body, and no user
// ever sees or changes another's items.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "running_app.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Rewards of 古纪 A1 in the seed, and a mod only the market catalogue lists.
const std::string forma = "Forma 蓝图";
const std::string saryn = "Saryn Prime 头部神经光元";
const std::string catalogue_only = "耗弱链接";

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own app and with Ash
// newly signed up and holding nothing.
class Inventory : public ::testing::Test {
 protected:
  // In the order the service lists them: the most recently changed first.
  static json listed(WebClient& client) {
    // EXPECT is used because ASSERT needs a function that returns void, and this one returns the
    // list.
    auto res = client.get("/api/inventory");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return body_of(res)["items"];
  }
  // By name, for tests of what is held rather than of the order.
  static json items(WebClient& client) {
    json list = listed(client);
    // The service's order depends on when items changed. Sorting by name makes the comparison
    // independent of the clock, and the expected lists are written in that order: Forma before
    // Saryn.
    std::sort(list.begin(), list.end(), [](const json& a, const json& b) { return a["name"] < b["name"]; });
    return list;
  }
  // Changes made in the same millisecond list by name; tests of the order space them out.
  void later() { app.clock().advance(std::chrono::milliseconds(1)); }

  // Checks the status and hands back the body, so a test can compare both in one line. Without an
  // answer it returns a null value; reading a key from that gives null, and the caller's
  // comparison fails instead of crashing.
  static json answer(const httplib::Result& res, int status = 200) {
    EXPECT_TRUE(res) << "no answer";
    if (!res) return json();
    EXPECT_EQ(res->status, status) << res->body;
    return body_of(res);
  }

  RunningApp app{testing::with_relic_seed()};
  // Declared after app because signing up sends requests to it; members are built in the order
  // they are declared.
  WebClient ash = signed_up(app, "Ash", "ash@example.com", "password1");
};

TEST_F(Inventory, AddsSetsAdjustsAndRemovesAndZeroRemoves) {
  // An inventory without items is an empty array, not null.
  EXPECT_EQ(listed(ash), json::array());
  // A step on an item not yet held counts from 0 and creates it.
  EXPECT_EQ(answer(ash.post("/api/inventory/items/adjust", {{"name", forma}, {"delta", 1}})),
            json({{"name", forma}, {"qty", 1}}));
  // Moves the app's clock one millisecond on, so that this change and the next have different
  // times and the listing order below is certain.
  later();
  // 20005 is above the 9999 allowed for a trade row; setting a quantity directly has the wider
  // range up to 999999.
  EXPECT_EQ(answer(ash.put("/api/inventory/items", {{"name", saryn}, {"quantity", 20005}})),
            json({{"name", saryn}, {"qty", 20005}}));
  later();
  // Accepted although no relic rewards it: being in the market catalogue is enough to make a name
  // known.
  EXPECT_EQ(answer(ash.put("/api/inventory/items", {{"name", catalogue_only}, {"quantity", 2}})),
            json({{"name", catalogue_only}, {"qty", 2}}));
  later();
  // The stray blanks are normalised before the lookup, so this finds the existing item, 1 + 3 = 4,
  // and the answer carries the tidy name.
  EXPECT_EQ(answer(ash.post("/api/inventory/items/adjust", {{"name", " Forma   蓝图 "}, {"delta", 3}})),
            json({{"name", forma}, {"qty", 4}}));
  // Forma was created first but changed last, so it leads; the other two follow from newest to
  // oldest.
  EXPECT_EQ(
      listed(ash),
      json({{{"name", forma}, {"qty", 4}}, {{"name", catalogue_only}, {"qty", 2}}, {{"name", saryn}, {"qty", 20005}}}));

  EXPECT_EQ(answer(ash.put("/api/inventory/items", {{"name", saryn}, {"quantity", 0}})),
            json({{"name", saryn}, {"qty", 0}}));
  // 4 - 9 falls below zero, which removes the item and answers 0 rather than an error.
  EXPECT_EQ(answer(ash.post("/api/inventory/items/adjust", {{"name", forma}, {"delta", -9}})),
            json({{"name", forma}, {"qty", 0}}));
  EXPECT_EQ(answer(ash.del("/api/inventory/items", {{"name", catalogue_only}})),
            json({{"name", catalogue_only}, {"qty", 0}}));
  EXPECT_EQ(items(ash), json::array());
}

TEST_F(Inventory, ADeleteReadsTheNameFromItsBody) {
  // No time is advanced between these two, so the checks below go through the list sorted by name.
  for (const auto& name : {forma, saryn}) ash.put("/api/inventory/items", {{"name", name}, {"quantity", 3}});
  EXPECT_EQ(answer(ash.del("/api/inventory/items", {{"name", saryn}})), json({{"name", saryn}, {"qty", 0}}));
  EXPECT_EQ(items(ash), json({{{"name", forma}, {"qty", 3}}}));

  // Without a name nothing is removed; a name not held is already gone.
  EXPECT_EQ(answer(ash.del("/api/inventory/items"), 400)["code"], "BAD_REQUEST");
  // A name of the wrong JSON type gets the same refusal as a missing one.
  EXPECT_EQ(answer(ash.del("/api/inventory/items", {{"name", 7}}), 400)["code"], "BAD_REQUEST");
  // Repeats the first removal and expects the same answer, so a client may send a DELETE again
  // without harm.
  EXPECT_EQ(answer(ash.del("/api/inventory/items", {{"name", saryn}})), json({{"name", saryn}, {"qty", 0}}));
  EXPECT_EQ(items(ash), json({{{"name", forma}, {"qty", 3}}}));
}

TEST_F(Inventory, RefusesUnknownNamesLongNamesAndQuantitiesOutOfRange) {
  // The starting 5 matters to a row below: 5 + 999995 = 1000000 is one past the largest quantity,
  // although the step itself is in range.
  ash.put("/api/inventory/items", {{"name", forma}, {"quantity", 5}});
  // Two kinds of refusal meet here. A value that is not a whole number, such as 1.5 or "3", gets
  // the general BAD_REQUEST; a whole number outside the range gets a code of the inventory's own.
  struct {
    const char* what;
    std::string method, path;
    json body;
    int status;
    std::string code;
  } cases[] = {
      {"an unknown name", "PUT", "/items", {{"name", "自制物品"}, {"quantity", 1}}, 400, "INVENTORY_UNKNOWN_ITEM"},
      {"an English name",
       "POST",
       "/items/adjust",
       {{"name", "Forma Blueprint"}, {"delta", 1}},
       400,
       "INVENTORY_UNKNOWN_ITEM"},
      {"61 characters",
       "PUT",
       "/items",
       {{"name", repeated("蓝", 61)}, {"quantity", 1}},
       400,
       "INVENTORY_NAME_TOO_LONG"},
      {"61 characters to remove", "DELETE", "/items", {{"name", repeated("a", 61)}}, 400, "INVENTORY_NAME_TOO_LONG"},
      {"an empty name", "POST", "/items/adjust", {{"name", "  "}, {"delta", 1}}, 400, "INVENTORY_NAME_REQUIRED"},
      {"a quantity of 1000000",
       "PUT",
       "/items",
       {{"name", forma}, {"quantity", 1000000}},
       400,
       "INVENTORY_BAD_QUANTITY"},
      {"a negative quantity", "PUT", "/items", {{"name", forma}, {"quantity", -1}}, 400, "INVENTORY_BAD_QUANTITY"},
      {"a fraction", "PUT", "/items", {{"name", forma}, {"quantity", 1.5}}, 400, "BAD_REQUEST"},
      {"a quantity as text", "PUT", "/items", {{"name", forma}, {"quantity", "3"}}, 400, "BAD_REQUEST"},
      {"a step of 1000000", "POST", "/items/adjust", {{"name", forma}, {"delta", 1000000}}, 400, "INVENTORY_BAD_DELTA"},
      {"a step past the largest quantity",
       "POST",
       "/items/adjust",
       {{"name", forma}, {"delta", 999995}},
       409,
       "INVENTORY_QUANTITY_LIMIT"},
      {"a trade row of 10000",
       "POST",
       "/items/batch",
       {{"items", {{{"name", saryn}, {"delta", 10000}}}}},
       400,
       "INVENTORY_BAD_QUANTITY"},
      {"a trade row of 0",
       "POST",
       "/items/batch",
       {{"items", {{{"name", saryn}, {"delta", 0}}}}},
       400,
       "INVENTORY_BAD_QUANTITY"},
      {"an empty trade", "POST", "/items/batch", {{"items", json::array()}}, 400, "INVENTORY_BATCH_SIZE"},
      {"seven trade rows",
       "POST",
       "/items/batch",
       {{"items", json::array({{{"name", saryn}, {"delta", 1}},
                               {{"name", saryn}, {"delta", 1}},
                               {{"name", saryn}, {"delta", 1}},
                               {{"name", saryn}, {"delta", 1}},
                               {{"name", saryn}, {"delta", 1}},
                               {{"name", saryn}, {"delta", 1}},
                               {{"name", saryn}, {"delta", 1}}})}},
       400,
       "INVENTORY_BATCH_SIZE"},
      {"a trade with an unknown row",
       "POST",
       "/items/batch",
       {{"items", {{{"name", saryn}, {"delta", 1}}, {{"name", "自制物品"}, {"delta", 1}}}}},
       400,
       "INVENTORY_UNKNOWN_ITEM"},
  };
  for (const auto& c : cases) {
    std::string path = "/api/inventory" + c.path;
    // A method other than PUT or DELETE is sent as POST, so a new row with a further method needs
    // a branch here.
    auto res = c.method == "PUT"      ? ash.put(path, c.body)
               : c.method == "DELETE" ? ash.del(path, c.body)
                                      : ash.post(path, c.body);
    json refusal = answer(res, c.status);
    EXPECT_EQ(refusal["code"], c.code) << c.what;
    // The wording is left free; it just has to be a text that is not empty.
    EXPECT_TRUE(refusal["error"].is_string() && !refusal["error"].get<std::string>().empty()) << c.what;
  }
  // Nothing refused left a trace, the good row of a refused trade included.
  EXPECT_EQ(items(ash), json({{{"name", forma}, {"qty", 5}}}));
}

TEST_F(Inventory, ATradeRegistersEveryRowAndAnswersTheTotals) {
  // The 2 held beforehand shows that the trade adds to a holding instead of replacing it.
  ash.put("/api/inventory/items", {{"name", forma}, {"quantity", 2}});
  // Forma appears in two rows, once with a leading blank. Both count for the same item: 2 + 3 + 1
  // = 6.
  json traded = answer(ash.post("/api/inventory/items/batch", {{"items",
                                                                {{{"name", forma}, {"delta", 3}},
                                                                 {{"name", saryn}, {"delta", 9999}},
                                                                 {{"name", " Forma 蓝图"}, {"delta", 1}}}}}));
  // kinds counts different names, so three rows give 2. totalDelta sums the rows, 3 + 9999 + 1 =
  // 10003, while qty is the total held afterwards and includes the earlier 2.
  EXPECT_EQ(traded, json({{"kinds", 2},
                          {"totalDelta", 10003},
                          {"items", {{{"name", forma}, {"qty", 6}}, {{"name", saryn}, {"qty", 9999}}}}}));
  EXPECT_EQ(items(ash), json({{{"name", forma}, {"qty", 6}}, {{"name", saryn}, {"qty", 9999}}}));
}

TEST_F(Inventory, NoUserSeesOrChangesAnothersItems) {
  // Signed up on the same app as Ash, so both inventories live in one database.
  WebClient nova = signed_up(app, "Nova", "nova@example.com", "password1");
  ash.put("/api/inventory/items", {{"name", forma}, {"quantity", 4}});
  ash.post("/api/inventory/items/batch", {{"items", {{{"name", saryn}, {"delta", 2}}}}});
  EXPECT_EQ(items(nova), json::array());

  // The same names on Nova's side are Nova's own.
  EXPECT_EQ(answer(nova.post("/api/inventory/items/adjust", {{"name", forma}, {"delta", 1}}))["qty"], 1);
  // Nova holds no Saryn but Ash does. The answer is 0 as for any name not held, and the check
  // below shows that Ash's 2 are still there.
  EXPECT_EQ(answer(nova.del("/api/inventory/items", {{"name", saryn}}))["qty"], 0);
  EXPECT_EQ(answer(nova.put("/api/inventory/items", {{"name", forma}, {"quantity", 0}}))["qty"], 0);
  EXPECT_EQ(items(nova), json::array());
  // Compared after Nova has added, deleted and zeroed the same names, so a change that missed the
  // owner would show up here.
  EXPECT_EQ(items(ash), json({{{"name", forma}, {"qty", 4}}, {{"name", saryn}, {"qty", 2}}}));

  // A client that never signed in. Its names and quantities are valid, so the 401 can come from
  // nothing but the missing session.
  WebClient guest(app);
  // Gathers one answer from the listing and from each kind of change, so that a single loop can
  // check them.
  std::vector<httplib::Result> answers;
  answers.push_back(guest.get("/api/inventory"));
  answers.push_back(guest.post("/api/inventory/items/adjust", {{"name", forma}, {"delta", 1}}));
  answers.push_back(guest.put("/api/inventory/items", {{"name", forma}, {"quantity", 1}}));
  answers.push_back(guest.del("/api/inventory/items", {{"name", forma}}));
  answers.push_back(guest.post("/api/inventory/items/batch", {{"items", {{{"name", forma}, {"delta", 1}}}}}));
  for (const auto& res : answers) {
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401) << res->body;
  }
}

}  // namespace
}  // namespace cv::service
