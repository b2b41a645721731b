// The router's access levels and path parameters, on the real server with real sessions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "running_app.hpp"
#include "service/account/account_store.hpp"
#include "service/core/answering.hpp"
#include "service/core/capacity.hpp"
#include "service/core/clock.hpp"
#include "service/core/router.hpp"
#include "service/core/secrets.hpp"
#include "service/features.hpp"

namespace cv::service {
namespace {

// A server with three routes, one per access level, that answer who called them.
struct AccessStage {
  // The routes must be in place before the server runs. The handlers need no feature state, so
  // they share one dummy int, which the router hands to each of them as its first argument.
  AccessStage() {
    auto none = std::make_shared<int>(0);
    // `caller()` is null for a guest, which is reported as user 0; the tests rely on no real
    // account having that id. `param(1)` is the first capture group of the route's pattern.
    auto echo = [](int&, Call& call) -> cv::result<Reply> {
      return Reply({{"user", call.caller() ? call.caller()->user_id : 0}, {"param", call.param(1)}});
    };
    router.get("/t/open", Access::open, none, echo);
    router.get(R"(/t/user/([A-Z0-9]{6}))", Access::user, none, echo);
    router.post("/t/admin", Access::admin, none, echo);
    router.get("/t/penalties", Access::staff("penalties.view"), none, echo);
    router.get("/t/fails", Access::open, none,
               [](int&, Call&) -> cv::result<Reply> { return cv::fail("disk on fire"); });
    router.get("/t/refuses", Access::open, none, [](int&, Call&) -> cv::result<Reply> {
      return Reply(Refusal{409, "ROOM_FULL", "满了", {{"roomCode", "AB12CD"}}});
    });
  }

  // Port 0 lets the system choose a free port, so the host check can be built only once binding
  // has told which one it is. This happens before `run()`, hence before a request reads `hosts`.
  cv::result<int> bind() {
    auto port = http.bind("127.0.0.1", 0);
    if (port) hosts = HostCheck("127.0.0.1", *port);
    return port;
  }
  bool run() { return http.run(); }
  void stop() { http.stop(); }
  bool running() const { return http.running(); }

  // The order of these members matters: sessions refer to the database and clock, and the router
  // to the sessions. The server comes last, so it is destroyed first, before anything its answerer
  // uses.
  Database db = std::move(*Database::open(":memory:", all_schemas()));
  Clock clock;
  Sessions sessions{db, clock};
  Router router{sessions};
  HostCheck hosts;
  // The answerer captures `this`, so the stage must stay at one address while it serves. Tests
  // keep it in a `unique_ptr`, which can be handed over without moving the object.
  Server http{[this](const HttpRequest& req) { return answer_request(req, hosts, router); }};
};

// Writes the account straight into the store, with no sign-up request. On failure it records the
// error and returns 0, the value that the tests otherwise use for a guest.
std::int64_t add_user(Database& db, const std::string& name) {
  account::AccountStore store(db);
  auto created = store.create({name, name + "@example.com", "not-a-real-hash"}, {"digest", 0}, 0);
  EXPECT_TRUE(created) << created.error();
  return created ? created->second : 0;
}

TEST(Router, AccessLevelsAndPathParameters) {
  auto owned = std::make_unique<AccessStage>();
  // These references stay valid after `owned` is moved into the server below, because moving a
  // `unique_ptr` leaves the object where it is.
  Database& db = owned->db;
  Sessions& sessions = owned->sessions;
  std::int64_t user_id = add_user(db, "Plain");
  std::int64_t admin_id = add_user(db, "Boss");
  std::int64_t moderator_id = add_user(db, "Warden");
  // The admin id is bound twice: once to choose `owner` in the CASE, once in the IN list. The
  // moderator id falls through to ELSE, and the plain user is outside the list and keeps the
  // default role.
  ASSERT_TRUE(db.with([&](Connection& conn) {
    return conn.exec("UPDATE users SET role = CASE id WHEN ? THEN 'owner' ELSE 'moderator' END WHERE id IN (?, ?)",
                     admin_id, admin_id, moderator_id);
  }));
  std::string user_token = *sessions.start(user_id);
  std::string admin_token = *sessions.start(admin_id);
  std::string moderator_token = *sessions.start(moderator_id);
  std::string expired_token = random_token();
  ASSERT_TRUE(db.with([&](Connection& conn) {
    // The row is inserted directly so that it can already be over, ending 1 ms before now. The
    // table holds the digest while the cookie carries the token itself, so the lookup can find
    // this row and expiry is what rejects it.
    return conn.exec("INSERT INTO sessions (user_id, token_hash, created_at, expires_at) VALUES (?, ?, ?, ?)", admin_id,
                     digest_hex(expired_token), owned->clock.now_ms() - 100, owned->clock.now_ms() - 1);
  }));
  testing::Running<AccessStage> server(std::move(owned));

  // An unknown or expired token counts as no session: those callers have id 0 and must still get
  // 200 from the open route. The cookies place `cv_session` both before and after another cookie,
  // so its position must not matter.
  struct {
    const char* who;
    std::string cookie;
    std::int64_t caller;
  } callers[] = {{"guest", "", 0},
                 {"unknown token", "cv_session=" + random_token(), 0},
                 {"expired", "cv_session=" + expired_token, 0},
                 {"user", "theme=dark; cv_session=" + user_token, user_id},
                 {"admin", "cv_session=" + admin_token + "; theme=dark", admin_id},
                 {"moderator", "cv_session=" + moderator_token, moderator_id}};
  for (const auto& c : callers) {
    httplib::Headers headers;
    if (!c.cookie.empty()) headers.emplace("Cookie", c.cookie);
    auto cli = server.client();
    bool signed_in = c.caller != 0;
    bool admin = c.caller == admin_id;
    bool staff = admin || c.caller == moderator_id;
    // Expected statuses, in order: a guest gets 200, 401, 401, 401; the plain user 200, 200, 403,
    // 403; the moderator 200, 200, 403, 200; the owner 200 throughout. So 401 means not signed in,
    // and 403 means signed in without the right.
    struct {
      httplib::Result res;
      int status;
    } answers[] = {
        {cli.Get("/t/open", headers), 200},
        {cli.Get("/t/user/AB12CD", headers), signed_in ? 200 : 401},
        {cli.Post("/t/admin", headers, "", "application/json"), admin       ? 200
                                                                : signed_in ? 403
                                                                            : 401},
        {cli.Get("/t/penalties", headers), staff       ? 200
                                           : signed_in ? 403
                                                       : 401},
    };
    for (auto& a : answers) {
      ASSERT_TRUE(a.res) << c.who;
      EXPECT_EQ(a.res->status, a.status) << c.who << " " << a.res->body;
      auto body = nlohmann::json::parse(a.res->body);
      if (a.status != 200) {
        EXPECT_EQ(body["code"], a.status == 401 ? "UNAUTHORIZED" : "FORBIDDEN") << c.who;
        EXPECT_TRUE(body["error"].is_string());
        continue;
      }
      EXPECT_EQ(body["user"], c.caller) << c.who;
    }
  }
  auto cli = server.client();
  auto param = cli.Get("/t/user/AB12CD", httplib::Headers{{"Cookie", "cv_session=" + user_token}});
  ASSERT_TRUE(param);
  EXPECT_EQ(nlohmann::json::parse(param->body)["param"], "AB12CD");
  // The pattern takes capitals and digits, so lowercase misses it. The cookie is valid, which
  // rules out a missing session as the cause.
  auto unmatched = cli.Get("/t/user/ab12cd", httplib::Headers{{"Cookie", "cv_session=" + user_token}});
  ASSERT_TRUE(unmatched);
  EXPECT_EQ(unmatched->status, 404) << "a path parameter outside its pattern matches no route";
}

// What a handler answers is what the page gets: a failure is the one internal error, without
// its detail; a refusal carries its status, code, text and extra members.
TEST(Router, SendsRepliesRefusalsAndFailures) {
  testing::Running<AccessStage> server(std::make_unique<AccessStage>());
  auto cli = server.client();
  auto failed = cli.Get("/t/fails");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  EXPECT_EQ(nlohmann::json::parse(failed->body)["code"], "INTERNAL");
  EXPECT_EQ(failed->body.find("disk"), std::string::npos) << "the detail goes to the log only";
  auto refused = cli.Get("/t/refuses");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 409);
  // Comparing the whole body pins its shape: the refusal's text goes under `error`, and the extra
  // member sits beside it at the top level.
  EXPECT_EQ(nlohmann::json::parse(refused->body),
            nlohmann::json({{"code", "ROOM_FULL"}, {"error", "满了"}, {"roomCode", "AB12CD"}}));
}

// An upload route raises the body limit for its own POSTs, and for nothing else.
TEST(Router, AnUploadRouteSetsTheBodyLimitOfItsPosts) {
  // No server is started here: the limit is a plain question to the router, answered from the
  // method and target alone.
  Database db = std::move(*Database::open(":memory:", all_schemas()));
  Clock clock;
  Sessions sessions{db, clock};
  Router router{sessions};
  auto none = std::make_shared<int>(0);
  router.post_bytes("/t/upload", 8 * max_body_bytes, Access::open, none,
                    [](int&, Call&) -> cv::result<Reply> { return Reply::ok(); });
  const struct {
    const char* method;
    const char* target;
    std::size_t limit;
  } cases[] = {
      {"POST", "/t/upload", 8 * max_body_bytes},  {"POST", "/t/upload?from=paste", 8 * max_body_bytes},
      {"GET", "/t/upload", max_body_bytes},       {"PUT", "/t/upload", max_body_bytes},
      {"POST", "/t/upload/more", max_body_bytes}, {"POST", "/t/other", max_body_bytes},
  };
  // The query string is ignored when matching, so `?from=paste` keeps the raised limit. Another
  // method, a longer path or an unregistered path falls back to `max_body_bytes`.
  for (const auto& c : cases) EXPECT_EQ(router.body_limit(c.method, c.target), c.limit) << c.method << " " << c.target;
}

}  // namespace
}  // namespace cv::service
