// The relic tables over real HTTP: the build's real seed in the answers the pages read, and
// the seed loaded into a real SQLite file once, then again only when its version changes.
#include <gtest/gtest.h>

#include <set>

#include "running_app.hpp"
#include "tests/support/temp_dir.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::WebClient;

Options with_seed(std::filesystem::path seed) {
  Options opts = testing::api_only();
  opts.seed_path = std::move(seed);
  return opts;
}

// Records a wrong status but carries on to parse the body, because gtest's ASSERT macros cannot be
// used in a function that returns a value. Each call uses a new WebClient.
json get_json(RunningApp& app, const std::string& path) {
  auto res = WebClient(app).get(path);
  EXPECT_TRUE(res && res->status == 200) << path << ": " << (res ? res->body : "no answer");
  return body_of(res);
}

// The answer points into `data`, so it holds only while that json lives and is not changed. The
// first match wins; nullptr means no relic has the name, and callers check for it before they
// dereference.
const json* relic_named(const json& data, const std::string& name) {
  for (const auto& relic : data) {
    if (relic["name"] == name) return &relic;
  }
  return nullptr;
}

TEST(RelicTable, AnswersTheRealDropTableWithTheGamesChances) {
  RunningApp app(with_seed(CV_RELIC_SEED));
  json answer = get_json(app, "/api/relics");
  EXPECT_EQ(answer["status"], "ok");
  EXPECT_TRUE(answer["fetchedAt"].is_string());
  const json& data = answer["data"];
  ASSERT_GT(data.size(), 700u);

  const json* axi_a1 = relic_named(data, "后纪 A1");
  ASSERT_NE(axi_a1, nullptr);
  EXPECT_EQ((*axi_a1)["tier"], "后纪");
  EXPECT_EQ((*axi_a1)["relicName"], "A1");
  ASSERT_EQ((*axi_a1)["rewards"].size(), 6u);
  // Chances by rarity, then by refinement. A relic holds three common, two uncommon and one rare
  // reward, so a column sums to about 1: for 完整, 3 × 0.2533 + 2 × 0.11 + 0.02 = 0.9999.
  const json standard = {{"普通", {{"完整", 0.2533}, {"精制", 0.2333}, {"无瑕", 0.2}, {"光辉", 0.1667}}},
                         {"罕见", {{"完整", 0.11}, {"精制", 0.13}, {"无瑕", 0.17}, {"光辉", 0.2}}},
                         {"稀有", {{"完整", 0.02}, {"精制", 0.04}, {"无瑕", 0.06}, {"光辉", 0.1}}}};
  // A multiset keeps repeats and ignores order, so the comparison below checks how many rewards of
  // each rarity there are, wherever they stand in the list.
  std::multiset<std::string> rarities;
  for (const auto& reward : (*axi_a1)["rewards"]) {
    std::string rarity = reward["rarity"];
    rarities.insert(rarity);
    EXPECT_EQ(reward["chances"], standard[rarity]) << reward;
    EXPECT_FALSE(reward["name"].get<std::string>().empty()) << reward;
    EXPECT_FALSE(reward["nameEn"].get<std::string>().empty()) << reward;
    EXPECT_TRUE(reward["ducats"].is_number()) << reward;
    EXPECT_TRUE(reward["marketSlug"].is_string()) << reward;
  }
  EXPECT_EQ(rarities, (std::multiset<std::string>{"普通", "普通", "普通", "罕见", "罕见", "稀有"}));

  const std::set<std::string> eras{"古纪", "前纪", "中纪", "后纪", "安魂", "先锋"};
  for (const auto& relic : data) EXPECT_TRUE(eras.contains(relic["tier"])) << relic["name"];
}

TEST(RelicTable, CatalogueListsTheRewardsItemsAndNoNicknamesComeWithTheBuild) {
  RunningApp app(with_seed(CV_RELIC_SEED));
  json relics = get_json(app, "/api/relics");
  json catalog = get_json(app, "/api/market/catalog");
  EXPECT_EQ(catalog["status"], "ok");
  EXPECT_EQ(catalog["error"], nullptr);
  // Both answers must carry the same time, as the table and the catalogue come from one load of
  // the seed.
  EXPECT_EQ(catalog["fetchedAt"], relics["fetchedAt"]);
  ASSERT_EQ(catalog["count"], catalog["items"].size());
  std::set<std::string> slugs;
  for (const auto& item : catalog["items"]) slugs.insert(item["slug"].get<std::string>());
  const json* axi_a1 = relic_named(relics["data"], "后纪 A1");
  ASSERT_NE(axi_a1, nullptr);
  // Joins the two answers: a reward's marketSlug has to be found among the catalogue's slugs, or a
  // page could not look the reward up there.
  for (const auto& reward : (*axi_a1)["rewards"]) EXPECT_TRUE(slugs.contains(reward["marketSlug"])) << reward;

  EXPECT_EQ(get_json(app, "/api/aliases"), json({{"aliases", json::array()}}));
}

// The smallest seed the tests load: one relic with one reward, and one catalogue item. relicName
// is what follows the first space, so "古纪 A1" gives "A1"; the space is a single byte in UTF-8, so
// the cut cannot split a character.
json small_seed(const std::string& version, const std::string& relic, const json& aliases = json::array()) {
  json reward = {
      {"name", "福马 蓝图"}, {"nameEn", "Forma Blueprint"},  {"marketSlug", "forma_blueprint"}, {"ducats", 0},
      {"rarity", "普通"},    {"chances", {{"完整", 0.2533}}}};
  return {
      {"version", version},
      {"relics",
       {{{"name", relic}, {"tier", "古纪"}, {"relicName", relic.substr(relic.find(' ') + 1)}, {"rewards", {reward}}}}},
      {"catalog", {{{"slug", "forma_blueprint"}, {"name", "福马 蓝图"}, {"ducats", 0}}}},
      {"aliases", aliases}};
}

std::vector<std::string> relic_names(RunningApp& app) {
  std::vector<std::string> names;
  json answer = get_json(app, "/api/relics");
  for (const auto& relic : answer["data"]) names.push_back(relic["name"]);
  return names;
}

TEST(RelicSeed, LoadsOnceAndAgainOnlyWhenItsVersionChanges) {
  cv_test::TempDir dir;
  Options opts = with_seed(dir.path() / "seed.json");
  // A database file rather than memory, so that what one app stores is there for the next. Each
  // app below lives in its own block and is destroyed before another opens the file.
  opts.db_path = (dir.path() / "service.db").string();
  dir.write("seed.json", small_seed("v1", "古纪 A1").dump());
  std::string first_load;
  {
    RunningApp app(opts);
    EXPECT_EQ(relic_names(app), std::vector<std::string>{"古纪 A1"});
    // Kept outside the block to compare with the time the second app reports.
    first_load = get_json(app, "/api/relics")["fetchedAt"];
    // Marks the stored table: a reload from the unchanged seed would undo this.
    auto edited = app.database().with(
        [](Connection& conn) { return conn.exec("UPDATE relics SET name = '古纪 Z9' WHERE name = '古纪 A1'"); });
    ASSERT_TRUE(edited) << edited.error();
  }
  {
    RunningApp app(opts);
    // The hand-made name survives the restart, which shows that a seed still at "v1" was not
    // loaded over the stored table. A reload would have brought "古纪 A1" back.
    EXPECT_EQ(relic_names(app), std::vector<std::string>{"古纪 Z9"});
    EXPECT_EQ(get_json(app, "/api/relics")["fetchedAt"], first_load);
  }
  dir.write("seed.json", small_seed("v2", "古纪 B2", {{{"alias", "福马"}, {"target", "forma"}}}).dump());
  {
    RunningApp app(opts);
    // The new version replaces the table instead of adding to it: "古纪 Z9" is gone and "古纪 B2"
    // stands alone.
    EXPECT_EQ(relic_names(app), std::vector<std::string>{"古纪 B2"});
    EXPECT_EQ(get_json(app, "/api/aliases"), json({{"aliases", {{{"alias", "福马"}, {"target", "forma"}}}}}));
    EXPECT_EQ(get_json(app, "/api/market/catalog")["count"], 1);
  }
}

TEST(RelicSeed, WithoutAReadableSeedTheServiceRunsAndSaysTheTableIsMissing) {
  cv_test::TempDir dir;
  // This is well-formed JSON whose relic has a number for its name and lacks the other fields, so
  // it is the shape that fails and not the parsing.
  dir.write("broken.json", R"({"version": "v1", "relics": [{"name": 5}], "catalog": []})");
  for (const std::string file : {"absent.json", "broken.json"}) {
    RunningApp app(with_seed(dir.path() / file));
    // get_json also expects status 200 here: a missing table is reported inside the body, with a
    // null time and an empty list, and not as an HTTP error.
    EXPECT_EQ(get_json(app, "/api/relics"),
              json({{"status", "error"}, {"fetchedAt", nullptr}, {"data", json::array()}}))
        << file;
    json catalog = get_json(app, "/api/market/catalog");
    EXPECT_EQ(catalog["status"], "error") << file;
    EXPECT_EQ(catalog["count"], 0) << file;
    EXPECT_TRUE(catalog["error"].is_string()) << file;
  }
}

}  // namespace
}  // namespace cv::service
