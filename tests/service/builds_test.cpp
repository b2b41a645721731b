// Builds over real HTTP with the build's generated catalogue: visibility on reading and
// listing, owner-or-administrator changes, the code pattern, slots derived from the catalogue
// whatever the client sends, the catalogue itself and the drawn mod pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "running_app.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Excalibur (cells vazarin, madurai), Flow (naramon, drain 4, five ranks), Vitality (vazarin,
// drain 2) and Steel Charge (a madurai aura of drain -4), as the pinned package has them.
const std::string excalibur = "/Lotus/Powersuits/Excalibur/Excalibur";
// At its top rank of 5 Flow costs 4 + 5 = 9, since each rank adds one to the drain. Rank 6 is out
// of range, which the refusal table below relies on.
const std::string flow = "/Lotus/Upgrades/Mods/Warframe/AvatarPowerMaxMod";
const std::string vitality = "/Lotus/Upgrades/Mods/Warframe/AvatarHealthMaxMod";
const std::string steel_charge = "/Lotus/Upgrades/Mods/Aura/PlayerMeleeAuraMod";

// Sends only what a client has to choose: the cell, the mod, its rank and the cell's polarity.
// Names, drains and stats are absent on purpose, because the server fills them in when the build
// is read back.
json slot(const std::string& key, const std::string& unique, int rank, const std::string& polarity = "") {
  return {{"key", key}, {"item_unique", unique}, {"rank", rank}, {"polarity", polarity}};
}

// A complete body that the service accepts as it stands, so a test can change one field and know
// that this field caused the outcome. The item name and unique name must agree with the category:
// the same Excalibur under "melee" is refused.
json input(const std::string& visibility, json slots = json::array()) {
  return {{"title", "日常圣剑"}, {"category", "warframe"},     {"item_name", "Excalibur"}, {"item_unique", excalibur},
          {"forma_count", 0},    {"capacity_used", 0},         {"description", ""},        {"visibility", visibility},
          {"slots", slots},      {"abilities", json::object()}};
}

// A request that got no answer gives 0, which is no HTTP status, so a comparison fails cleanly
// instead of dereferencing an empty result.
int status_of(const httplib::Result& res) {
  return res ? res->status : 0;
}

// GoogleTest constructs the fixture anew for each test, so builds, friendships and roles made in
// one test do not reach the next. Ash owns the builds and Mag starts as a stranger to them.
class Builds : public ::testing::Test {
 protected:
  // Uses EXPECT because the fatal ASSERT macros need a function returning void. After a refusal
  // the test therefore goes on, and the returned text can be an error name, since error answers
  // carry a "code" field too.
  std::string created(WebClient& client, const json& body) {
    auto res = client.post("/api/builds", body);
    EXPECT_EQ(status_of(res), 200) << (res ? res->body : "no answer");
    return body_of(res).value("code", "");
  }

  // Takes both sides: one client asks by user name, the other accepts with the id from that
  // answer. The ASSERTs leave only this helper, so a failure is recorded but the calling test
  // carries on.
  void befriend(WebClient& from, WebClient& to, const std::string& to_name) {
    auto asked = from.post("/api/friends/request", {{"username", to_name}});
    ASSERT_EQ(status_of(asked), 200) << asked->body;
    const std::string id = body_of(asked)["friendshipId"];
    ASSERT_EQ(status_of(to.post("/api/friends/" + id + "/accept", json::object())), 200);
  }

  // Writes the role straight to the database. Tests call it on a user who is already signed in and
  // keep using the same client, so the new role must count from the next request, without another
  // sign-in.
  void make_admin(const std::string& username) {
    auto done = app.database().with(
        [&](Connection& conn) { return conn.exec("UPDATE users SET role = 'admin' WHERE username = ?", username); });
    ASSERT_TRUE(done) << done.error();
  }

  // Must stay ahead of the clients: members are constructed in order of declaration, and the
  // sign-ups below already talk to the running app. Destruction runs the other way, so the clients
  // go first.
  RunningApp app{testing::with_relic_seed()};
  WebClient ash = signed_up(app, "Ash", "ash@example.com", "password1");
  WebClient mag = signed_up(app, "Mag", "mag@example.com", "password1");
  WebClient guest{app};
};

TEST_F(Builds, ReadingFollowsVisibility) {
  const auto hidden = created(ash, input("private"));
  const auto for_friends = created(ash, input("friends"));
  const auto open = created(ash, input("public"));
  WebClient nova = signed_up(app, "Nova", "nova@example.com", "password1");
  befriend(ash, nova, "Nova");

  // The reader is a pointer so that the table can refer to signed-in clients without copying them.
  struct Case {
    std::string code;
    WebClient* reader;
    int status;
  };
  // Nova's two rows show the limit of a friendship: it opens the "friends" build but not the
  // private one. Mag and the guest get the same refusals, so being signed in alone gains nothing
  // here.
  for (const auto& [code, reader, status] : std::vector<Case>{{hidden, &ash, 200},
                                                              {hidden, &mag, 403},
                                                              {hidden, &guest, 403},
                                                              {hidden, &nova, 403},
                                                              {for_friends, &nova, 200},
                                                              {for_friends, &mag, 403},
                                                              {for_friends, &guest, 403},
                                                              {open, &guest, 200},
                                                              {open, &mag, 200}}) {
    auto res = reader->get("/api/builds/" + code);
    EXPECT_EQ(status_of(res), status) << code << " " << (res ? res->body : "");
    if (status == 403) {
      EXPECT_EQ(body_of(res)["code"], "BUILD_NOT_VISIBLE");
    }
  }
  // Comes after the table, whose rows need Mag as an ordinary user. The private build that gave
  // her 403 now answers 200.
  make_admin("Mag");
  EXPECT_EQ(status_of(mag.get("/api/builds/" + hidden)), 200);
}

TEST_F(Builds, ListsByScopeSearchSortAndPage) {
  const auto hidden = created(ash, input("private"));
  const auto for_friends = created(ash, input("friends"));
  auto loud = input("public");
  // Gives one build a title of its own, so that the search for "loud" can tell it from the other
  // two.
  loud["title"] = "Loud Excal";
  const auto open = created(ash, loud);
  befriend(ash, mag, "Mag");
  // Collects into a set because the scope checks are about membership, not order. The parsed body
  // is kept in a local, since before C++23 a loop over a member of the temporary would outlive it.
  const auto codes = [](const httplib::Result& res) {
    std::set<std::string> out;
    const json body = body_of(res);
    for (const auto& item : body["items"]) out.insert(item["code"].get<std::string>());
    return out;
  };
  EXPECT_EQ(codes(ash.get("/api/builds?scope=mine")), (std::set<std::string>{hidden, for_friends, open}));
  // The friends scope takes in a friend's public builds as well and leaves out the private one.
  // The public scope on the next line is narrower: it omits the "friends" build although Mag may
  // read it.
  EXPECT_EQ(codes(mag.get("/api/builds?scope=friends")), (std::set<std::string>{for_friends, open}));
  EXPECT_EQ(codes(mag.get("/api/builds?scope=public")), (std::set<std::string>{open}));
  EXPECT_EQ(codes(mag.get("/api/builds?scope=mine")), std::set<std::string>{});
  EXPECT_EQ(codes(ash.get("/api/builds?q=loud")), std::set<std::string>{open});
  EXPECT_EQ(codes(ash.get("/api/builds?item=" + std::string("%E5%9C%A3%E5%89%91"))), std::set<std::string>{});
  // All three builds share the item name "Excalibur", so a lower-case fragment of it finds them
  // all.
  EXPECT_EQ(codes(ash.get("/api/builds?item=excal")).size(), 3u);
  // One like against none for the other two builds is what the hot order has to bring to the top.
  EXPECT_EQ(status_of(mag.post("/api/builds/" + open + "/like", json::object())), 200);
  const json hot = body_of(ash.get("/api/builds?sort=hot"));
  EXPECT_EQ(hot["items"][0]["code"], open);
  EXPECT_EQ(hot["total"], 3);
  // Three builds fit on the first page. A page past the end is an empty array, not an error or a
  // null.
  EXPECT_EQ(body_of(ash.get("/api/builds?page=2"))["items"], json::array());
  // Listing needs a sign-in even for public builds, whereas a guest may read a single public build
  // by its code.
  EXPECT_EQ(status_of(guest.get("/api/builds?scope=public")), 401);
}

// The order matters: the refusals come while Mag is still an ordinary user, the owner's change is
// then read back through a guest, and the deletion comes last because it ends the build.
TEST_F(Builds, OnlyTheOwnerOrAnAdministratorChangesOrDeletes) {
  const auto code = created(ash, input("public"));
  auto changed = input("public");
  changed["title"] = "改过";
  EXPECT_EQ(status_of(mag.put("/api/builds/" + code, changed)), 403);
  EXPECT_EQ(body_of(mag.del("/api/builds/" + code))["code"], "BUILD_NOT_OWNER");
  EXPECT_EQ(status_of(ash.put("/api/builds/" + code, changed)), 200);
  EXPECT_EQ(body_of(guest.get("/api/builds/" + code))["title"], "改过");
  make_admin("Mag");
  EXPECT_EQ(status_of(mag.del("/api/builds/" + code)), 200);
  EXPECT_EQ(body_of(ash.get("/api/builds/" + code))["code"], "BUILD_NOT_FOUND");
}

TEST_F(Builds, PathsNameOnlyBuildCodes) {
  const auto code = created(ash, input("public"));
  // Each path breaks the pattern in one way: lower case, too short, too long, or a hyphen among
  // eight characters. The answer is 400, not the "not found" of a well-formed code without a
  // build.
  for (const std::string path :
       {"/api/builds/abcdefgh", "/api/builds/ABC", "/api/builds/ABCDEFGHI", "/api/builds/ABCD-FGH"}) {
    auto res = ash.get(path);
    EXPECT_EQ(status_of(res), 400) << path;
    EXPECT_EQ(body_of(res)["code"], "BUILD_BAD_CODE") << path;
  }
  // A decoded slash leaves the build paths altogether: no route takes it.
  EXPECT_EQ(status_of(ash.put("/api/builds/..%2F..%2Fapi%2Fadmin%2Fsettings", input("public"))), 404);
  EXPECT_EQ(status_of(ash.get("/api/builds/" + code)), 200);
}

TEST_F(Builds, SlotsComeFromTheCatalogueWhateverTheClientSends) {
  json forged = slot("mod0", flow, 5, "naramon");
  // Overwrites nothing the client may choose; these are extra fields that the server has to ignore
  // in favour of its own values.
  forged.update({{"name_en", "Forged"},
                 {"drain", -40},
                 {"drain_eff", -99},
                 {"stats", {{"+999% Ability Strength"}}},
                 {"icon", "http://elsewhere.example/x.png"},
                 {"rarity", "LEGENDARY"}});
  auto body = input("public", {forged, slot("aura", steel_charge, 5, "madurai"), slot("mod1", vitality, 0, "naramon")});
  body["capacity_used"] = -500;
  body["forma_count"] = 9;
  const auto code = created(ash, body);
  const json build = body_of(ash.get("/api/builds/" + code));
  // Answered slots keep the order sent, so 0 is mod0, 1 is the aura and 2 is mod1. The reference
  // points into the local build, which must outlive it.
  const json& mod0 = build["slots"][0];
  EXPECT_EQ(mod0["name_en"], "Flow");
  EXPECT_EQ(mod0["icon"], flow);
  EXPECT_EQ(mod0["drain"], 4);
  EXPECT_EQ(mod0["drain_eff"], 5);  // ranked 9 in a matching cell: ceil(9 / 2)
  EXPECT_NE(mod0["stats"].dump().find("Energy Max"), std::string::npos);
  EXPECT_EQ(build["slots"][1]["drain_eff"], -18);  // the aura: |(-4) - 5| doubled in a matching cell
  EXPECT_EQ(build["slots"][2]["drain_eff"], 3);    // Vitality (vazarin, 2) at rank 0 in naramon: ceil(2 × 1.25)
  // Sums to -10: the aura gives more than the two mods take. A negative total is legitimate, and
  // the -500 sent has no influence.
  EXPECT_EQ(build["capacityUsed"], 5 - 18 + 3);
  EXPECT_EQ(build["formaCount"], 3);
  EXPECT_EQ(build["itemName"], "Excalibur");
}

TEST_F(Builds, RefusesWhatTheGridRefuses) {
  struct Case {
    json slots;
    std::string code;
  };
  // Every refusal is a 400, so only the error name shows which rule applied. Fit is checked both
  // ways: Flow is no aura, and an aura does not go in a mod cell.
  for (const auto& [slots, code] : std::vector<Case>{
           {{slot("mod0", flow, 5), slot("mod1", flow, 5)}, "BUILD_DUPLICATE_MOD"},
           {{slot("exilus", flow, 5)}, "BUILD_EXILUS_UTILITY_ONLY"},
           {{slot("aura", flow, 5)}, "BUILD_MOD_DOES_NOT_FIT"},
           {{slot("mod0", steel_charge, 5)}, "BUILD_MOD_DOES_NOT_FIT"},
           {{slot("mod0", "/Lotus/Upgrades/Mods/Nowhere", 0)}, "BUILD_UNKNOWN_MOD"},
           {{slot("mod0", flow, 6)}, "BUILD_BAD_SLOT"},
           {{slot("mod9", flow, 1)}, "BUILD_BAD_SLOT"},
           {{slot("stance", flow, 1)}, "BUILD_BAD_SLOT"},
           {{{{"key", "shard0"}, {"shard_color", "plaid"}}}, "BUILD_BAD_SLOT"},
       }) {
    auto res = ash.post("/api/builds", input("public", slots));
    EXPECT_EQ(status_of(res), 400) << slots.dump();
    EXPECT_EQ(body_of(res)["code"], code) << slots.dump();
  }
  auto untitled = input("public");
  // A title of blanks counts as missing.
  untitled["title"] = "  ";
  EXPECT_EQ(body_of(ash.post("/api/builds", untitled))["code"], "BUILD_TITLE_REQUIRED");
  auto wrong_object = input("public");
  wrong_object["category"] = "melee";
  EXPECT_EQ(body_of(ash.post("/api/builds", wrong_object))["code"], "BUILD_UNKNOWN_OBJECT");
}

TEST_F(Builds, LikesToggleAndHiddenBuildsCannotBeLiked) {
  const auto open = created(ash, input("public"));
  const auto hidden = created(ash, input("private"));
  // The same request both gives and withdraws a like, so sending it twice ends at 0 again.
  // Comparing the whole body also rules out additional fields.
  EXPECT_EQ(body_of(mag.post("/api/builds/" + open + "/like", json::object())), json({{"liked", true}, {"likes", 1}}));
  EXPECT_EQ(body_of(mag.get("/api/builds/" + open))["liked"], true);
  EXPECT_EQ(body_of(mag.post("/api/builds/" + open + "/like", json::object())), json({{"liked", false}, {"likes", 0}}));
  EXPECT_EQ(status_of(mag.post("/api/builds/" + hidden + "/like", json::object())), 403);
}

TEST_F(Builds, ReplacedAbilitiesComeFromTheHelminthPool) {
  const json pool = body_of(guest.get("/api/builds/helminth"));
  // Stops here on an empty pool, because calling back() on an empty array is undefined.
  ASSERT_TRUE(pool.is_array() && !pool.empty());
  const std::string given = pool.back()["ability"]["unique"];
  auto body = input("public");
  // Pairs a real ability with a forged name; the answer must keep the first and take the name from
  // the pool.
  body["abilities"] = {{"1", {{"unique", given}, {"name", "Forged"}}}};
  const json build = body_of(ash.get("/api/builds/" + created(ash, body)));
  EXPECT_EQ(build["abilities"]["1"]["unique"], given);
  EXPECT_EQ(build["abilities"]["1"]["name"], pool.back()["ability"]["name"]);
  EXPECT_EQ(build["abilities"]["1"]["infused"], true);
  EXPECT_EQ(build["objectAbilities"].size(), 4u);
  body["abilities"] = {{"1", {{"unique", "/Lotus/Powersuits/Nowhere"}}}};
  EXPECT_EQ(body_of(ash.post("/api/builds", body))["code"], "BUILD_UNKNOWN_ABILITY");
}

TEST_F(Builds, TheCatalogueHoldsEveryModOfThePackageWithAPolarityAndADrain) {
  std::ifstream file(std::filesystem::path(CV_RELIC_SEED).parent_path() / "build_catalog.json");
  const json catalogue = json::parse(file);
  std::map<std::string, json> by_unique;
  for (const auto& mod : catalogue["mods"]) {
    // Arcanes are left out because the sizes are compared with the package's mod list below. Since
    // emplace ignores a repeated key, the map's size counts distinct mods.
    if (mod["type"] != "ARCANE") by_unique.emplace(mod["unique_name"].get<std::string>(), mod);
  }
  std::ifstream package_file(std::filesystem::path(CV_GAME_DATA_DIR) / "Mods.json");
  const json package = json::parse(package_file);
  // Guards against a truncated package, with which the loop below would pass after checking
  // little.
  ASSERT_GT(package.size(), 1500u);
  EXPECT_EQ(by_unique.size(), package.size());
  for (const auto& mod : package) {
    const auto unique = mod["uniqueName"].get<std::string>();
    auto found = by_unique.find(unique);
    ASSERT_NE(found, by_unique.end()) << unique;
    const json& entry = found->second;
    // Only the package's set bonuses ("Mod Set Mod") carry neither a polarity nor a drain.
    if (mod["type"] == "Mod Set Mod") continue;
    // Uses at() on the package entry because it throws when the field is missing, while operator[]
    // on a const object would be undefined.
    EXPECT_EQ(entry["polarity"], mod.at("polarity")) << unique;
    EXPECT_EQ(entry["drain"], mod.at("baseDrain")) << unique;
    // Auras and stances add capacity instead of using it, so their drain is zero or negative.
    if (entry["type"] == "AURA" || entry["type"] == "STANCE") EXPECT_LE(entry["drain"].get<int>(), 0) << unique;
  }
  const json auras = body_of(guest.get("/api/mods/catalog?type=AURA&limit=200"));
  EXPECT_GT(auras.size(), 20u);
  const json found = body_of(guest.get("/api/mods/catalog?q=" + std::string("%E5%B7%9D%E6%B5%81") + "&type=WARFRAME"));
  ASSERT_FALSE(found.empty());
  const json objects = body_of(guest.get("/api/mods/objects?category=warframe&q=excal"));
  ASSERT_FALSE(objects.empty());
  EXPECT_EQ(objects[0]["polarities"]["mod"], json({"vazarin", "madurai"}));
}

TEST_F(Builds, ModPicturesAreDrawnForCatalogueKeysOnly) {
  auto drawn = guest.get("/api/mods/icon?src=" + flow);
  ASSERT_EQ(status_of(drawn), 200);
  EXPECT_EQ(drawn->get_header_value("Content-Type"), "image/svg+xml");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(drawn->body.rfind("<svg", 0), 0u);
  // The source is a key into the catalogue: a web address or a file path names no mod and gives
  // 404.
  for (const std::string src : {"http://127.0.0.1:1/x.png", "file:///etc/passwd", ""}) {
    auto res = guest.get("/api/mods/icon?src=" + src);
    EXPECT_EQ(status_of(res), 404) << src;
  }
}

}  // namespace
}  // namespace cv::service
