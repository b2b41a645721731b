// Accounts over real HTTP: registration, mailed codes, sign-in, sessions and resets, against
// the real service with an in-memory database.
#include <gtest/gtest.h>

#include "running_app.hpp"
#include "service/account/account_rules.hpp"
#include "service/account/code_mailer.hpp"
#include "service/account/feature.hpp"
#include "service/core/secrets.hpp"
#include "tests/support/temp_dir.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::mail_count;
using testing::mailed_code;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Each test gets its own app, database and clock, so addresses and game IDs may be reused between
// tests and clock jumps stay local.
class Accounts : public ::testing::Test {
 protected:
  RunningApp app{testing::api_only()};

  // Binds key to the statement's single placeholder. A failed query or a missing value gives -1,
  // which no real count can equal, so a broken statement cannot pass for an expected 0.
  std::int64_t count(const std::string& sql, const std::string& key) {
    auto n = app.database().with([&](Connection& conn) { return conn.value<std::int64_t>(sql, key); });
    return n && *n ? **n : -1;
  }
};

TEST_F(Accounts, RegisterThenMailedCodeSignsInWithAnHttpOnlyCookie) {
  WebClient browser(app);
  // The address is sent with blanks around it, while the code is looked up under the trimmed form.
  // This shows that trimming happens before the address is stored and mailed.
  auto registered = browser.post("/api/auth/register",
                                 {{"email", " tenno@example.com "}, {"password", "Secr3t!"}, {"username", "Tenno_1"}});
  // The result is empty when no response came, so it must be asserted before anything reads
  // through it. The same guard recurs throughout these tests.
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 200) << registered->body;
  EXPECT_FALSE(browser.session()) << "no session before the address is verified";
  std::string code = mailed_code(app, "tenno@example.com");
  ASSERT_EQ(code.size(), 6u) << "the trimmed address got its code";

  auto verified = browser.post("/api/auth/verify", {{"email", "tenno@example.com"}, {"code", " " + code + " "}});
  ASSERT_TRUE(verified);
  ASSERT_EQ(verified->status, 200) << verified->body;
  std::string cookie = verified->get_header_value("Set-Cookie");
  // Each attribute is searched with its leading separator, so text inside the cookie's value
  // cannot be mistaken for an attribute.
  for (const char* attribute : {"; HttpOnly", "; SameSite=Lax", "; Path=/"}) {
    EXPECT_NE(cookie.find(attribute), std::string::npos) << cookie;
  }
  json user = body_of(verified)["user"];
  EXPECT_EQ(user["username"], "Tenno_1");
  EXPECT_EQ(user["name"], "Tenno_1");
  EXPECT_EQ(user["email"], "tenno@example.com");
  EXPECT_EQ(user["emailVerified"], true);
  EXPECT_EQ(user["role"], "user");
  EXPECT_EQ(user["permissions"], json::array());
  EXPECT_EQ(user["manualStatus"], "online");
  // The two identifiers differ in JSON type: id is a string, uid an integer. Clients depend on
  // that difference.
  EXPECT_TRUE(user["id"].is_string());
  EXPECT_TRUE(user["uid"].is_number_integer());

  auto me = browser.get("/api/auth/me");
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
  // Compares the whole object, so a field added to one of the two answers must be added to the
  // other as well.
  EXPECT_EQ(body_of(me)["user"], user);

  // Stored: the token only as its digest, the password only as a salted slow hash.
  const std::string token = *browser.session();
  // Looking up the raw token must find no row and its digest exactly one. The first check alone
  // would also pass if no session had been stored at all.
  EXPECT_EQ(count("SELECT count(*) FROM sessions WHERE token_hash = ?", token), 0);
  EXPECT_EQ(count("SELECT count(*) FROM sessions WHERE token_hash = ?", digest_hex(token)), 1);
  EXPECT_EQ(
      count("SELECT count(*) FROM users WHERE password_hash LIKE '$argon2id$%' AND email = ?", "tenno@example.com"), 1);

  // By now the address is verified, so the answer is a conflict, 409, and not the 400 of a wrong
  // or expired code.
  auto again = browser.post("/api/auth/verify", {{"email", "tenno@example.com"}, {"code", code}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 409) << "a used code does not sign in twice";
}

TEST_F(Accounts, SignInAnswers) {
  signed_up(app, "Verified", "verified@example.com", "right-pass");
  WebClient other(app);
  ASSERT_TRUE(other.post("/api/auth/register",
                         {{"email", "pending@example.com"}, {"password", "right-pass"}, {"username", "Pending"}}));
  // The address is trimmed and compared without regard to case, but the password is taken exactly,
  // so a trailing blank makes it wrong. An unknown address and a wrong password get the same
  // answer, and a pending account shows that it is pending only to someone who knows its password.
  struct {
    std::string email;
    std::string password;
    int status;
    std::string code;
  } cases[] = {
      {"verified@example.com", "right-pass", 200, ""},
      {" VERIFIED@example.com ", "right-pass", 200, ""},
      {"verified@example.com", "wrong-pass", 400, "AUTH_INVALID_CREDENTIALS"},
      {"verified@example.com", "right-pass ", 400, "AUTH_INVALID_CREDENTIALS"},
      {"nobody@example.com", "right-pass", 400, "AUTH_INVALID_CREDENTIALS"},
      {"pending@example.com", "wrong-pass", 400, "AUTH_INVALID_CREDENTIALS"},
      {"pending@example.com", "right-pass", 403, "AUTH_NEEDS_VERIFICATION"},
      {"", "right-pass", 400, "BAD_REQUEST"},
  };
  for (const auto& c : cases) {
    WebClient browser(app);
    auto res = browser.post("/api/auth/login", {{"email", c.email}, {"password", c.password}});
    ASSERT_TRUE(res) << c.email;
    EXPECT_EQ(res->status, c.status) << c.email << " / " << c.password << ": " << res->body;
    // A session cookie must come with success and with nothing else, including the 403 for a
    // pending account.
    EXPECT_EQ(browser.session().has_value(), c.status == 200) << c.email;
    json body = body_of(res);
    if (c.status == 200) {
      // The stored spelling comes back even when the sign-in was typed in capitals.
      EXPECT_EQ(body["user"]["email"], "verified@example.com");
      continue;
    }
    EXPECT_EQ(body["code"], c.code) << res->body;
    EXPECT_TRUE(body["error"].is_string() && !body["error"].get<std::string>().empty()) << res->body;
    // The extra fields are allowed in this one answer. Their absence from the others keeps the
    // pending state hidden.
    if (c.code == "AUTH_NEEDS_VERIFICATION") {
      EXPECT_EQ(body["needsVerification"], true);
      EXPECT_EQ(body["email"], "pending@example.com");
    } else {
      EXPECT_FALSE(body.contains("needsVerification")) << res->body;
    }
  }
}

TEST_F(Accounts, RegistrationRefusals) {
  signed_up(app, "Taken", "taken@example.com", "password1");
  WebClient pending(app);
  ASSERT_TRUE(pending.post("/api/auth/register",
                           {{"email", "pending@example.com"}, {"password", "password1"}, {"username", "Pending"}}));
  // Bodies are raw text so that broken JSON, a top-level array and wrong types can be sent. Each
  // 400 case spoils one thing: for example, the number 123456 has enough digits for a password but
  // is not a string. The last case differs from the existing game ID only in case and is still
  // refused as taken.
  struct {
    std::string body;
    int status;
    std::string code;
  } cases[] = {
      {R"({"email":"a@example.com","password":"password1","username":"ab"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":"password1","username":"1abc"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":"password1","username":"ab-c"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":"password1","username":"abcdefghijklmnopq"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":"pass word","username":"abc"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":"12345","username":"abc"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":"密码密码密码","username":"abc"})", 400, "BAD_REQUEST"},
      {R"({"email":"not-an-address","password":"password1","username":"abc"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","password":123456,"username":"abc"})", 400, "BAD_REQUEST"},
      {R"({"email":"a@example.com","username":"abc"})", 400, "BAD_REQUEST"},
      {R"(["a@example.com"])", 400, "BAD_REQUEST"},
      {R"({"email":)", 400, "BAD_REQUEST"},
      {R"({"email":"TAKEN@example.com","password":"password1","username":"abc"})", 409, "AUTH_EMAIL_TAKEN"},
      // A pending address registered again mails a new code, no sooner than a resend would.
      {R"({"email":"pending@example.com","password":"password1","username":"abc"})", 429, "RATE_LIMITED"},
      {R"({"email":"new@example.com","password":"password1","username":"taken"})", 409, "AUTH_USERNAME_TAKEN"},
  };
  for (const auto& c : cases) {
    WebClient browser(app);
    auto res = browser.post_raw("/api/auth/register", c.body);
    ASSERT_TRUE(res) << c.body;
    EXPECT_EQ(res->status, c.status) << c.body << ": " << res->body;
    EXPECT_EQ(body_of(res)["code"], c.code) << c.body << ": " << res->body;
  }
  // These addresses appear only in refused cases, so a single mail to either means a code was sent
  // before all the checks had passed.
  for (const char* email : {"a@example.com", "new@example.com"}) {
    EXPECT_EQ(mail_count(app, email), 0) << "a refused registration mails nothing";
  }
  WebClient fine(app);
  // The accepted side of the limits: 16 letters here against the 17 refused above, and 128
  // password characters, the most allowed.
  auto longest =
      fine.post("/api/auth/register",
                {{"email", "ok@example.com"}, {"password", std::string(128, 'x')}, {"username", "abcdefghijklmnop"}});
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest->status, 200) << "16-character game ID and 128-character password: " << longest->body;
}

TEST_F(Accounts, ARegistrationReplacesWhatAStrangerLeftPendingAtTheAddress) {
  WebClient stranger(app);
  ASSERT_EQ(stranger
                .post("/api/auth/register",
                      {{"email", "victim@example.com"}, {"password", "stranger-pass"}, {"username", "Stranger"}})
                ->status,
            200);
  // Registering a pending address again mails another code, so it is held to the same 60-second
  // wait as a resend and would get 429 without this step.
  app.clock().advance(std::chrono::seconds(61));
  WebClient victim(app);
  auto registered = victim.post("/api/auth/register",
                                {{"email", "victim@example.com"}, {"password", "victim-pass"}, {"username", "Victim"}});
  ASSERT_TRUE(registered);
  ASSERT_EQ(registered->status, 200) << registered->body;
  auto verified = victim.post("/api/auth/verify",
                              {{"email", "victim@example.com"}, {"code", mailed_code(app, "victim@example.com")}});
  ASSERT_TRUE(verified);
  ASSERT_EQ(verified->status, 200) << verified->body;
  EXPECT_EQ(body_of(verified)["user"]["username"], "Victim");

  // The new registration must replace the password as well. If the first one still worked, whoever
  // registered the address earlier could sign in to an account that its real owner had verified.
  struct {
    const char* password;
    int status;
  } cases[] = {{"stranger-pass", 400}, {"victim-pass", 200}};
  for (const auto& c : cases) {
    WebClient browser(app);
    auto res = browser.post("/api/auth/login", {{"email", "victim@example.com"}, {"password", c.password}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.password;
  }
  // The replaced registration must not leave a row behind, or its game ID would stay taken with
  // nobody able to use it.
  EXPECT_EQ(count("SELECT count(*) FROM users WHERE username = ?", "Stranger"), 0) << "the game ID is free again";
}

TEST_F(Accounts, AnUnverifiedRegistrationExpiresWithItsCode) {
  WebClient first(app);
  ASSERT_EQ(
      first
          .post("/api/auth/register", {{"email", "gone@example.com"}, {"password", "password1"}, {"username", "Held"}})
          ->status,
      200);
  WebClient second(app);
  // A different address with the same game ID, so the conflict can only be about the ID.
  auto held = second.post("/api/auth/register",
                          {{"email", "other@example.com"}, {"password", "password1"}, {"username", "Held"}});
  ASSERT_TRUE(held);
  EXPECT_EQ(held->status, 409) << "the pending game ID is held while its code lives";
  // Moves to exactly the end of the code's life. The ID must be free at that instant, so the limit
  // is exclusive.
  app.clock().advance(std::chrono::milliseconds(account::code_valid_ms));
  auto freed = second.post("/api/auth/register",
                           {{"email", "other@example.com"}, {"password", "password1"}, {"username", "Held"}});
  ASSERT_TRUE(freed);
  EXPECT_EQ(freed->status, 200) << freed->body;
  // The expired row itself has to go. Ignoring it during the check would not be enough, as this
  // count would still find it.
  EXPECT_EQ(count("SELECT count(*) FROM users WHERE email = ?", "gone@example.com"), 0);
}

TEST_F(Accounts, ResetEndsEverySessionOfTheUser) {
  WebClient laptop = signed_up(app, "Reset", "reset@example.com", "old-password");
  // A second session for the same user, so the test can tell ending all sessions from ending just
  // one.
  WebClient desktop(app);
  ASSERT_EQ(desktop.post("/api/auth/login", {{"email", "reset@example.com"}, {"password", "old-password"}})->status,
            200);
  WebClient bystander = signed_up(app, "Bystander", "by@example.com", "password1");

  // This client has never signed in: a reset rests on the address and the mailed code alone.
  WebClient stranger(app);
  auto forgot = stranger.post("/api/auth/forgot", {{"email", "reset@example.com"}});
  ASSERT_TRUE(forgot);
  ASSERT_EQ(forgot->status, 200) << forgot->body;
  std::string code = mailed_code(app, "reset@example.com");
  // Picks a different value if the real code happens to be 000000, so the guess is wrong on every
  // run.
  auto wrong = stranger.post("/api/auth/reset", {{"email", "reset@example.com"},
                                                 {"code", code == "000000" ? "111111" : "000000"},
                                                 {"password", "new-password-123"}});
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 400);
  EXPECT_EQ(laptop.get("/api/auth/me")->status, 200) << "a wrong code changes nothing";

  // Uses the same code after the wrong guess, so one mistake must neither consume nor replace it.
  auto reset = stranger.post("/api/auth/reset",
                             {{"email", "reset@example.com"}, {"code", code}, {"password", "new-password-123"}});
  ASSERT_TRUE(reset);
  ASSERT_EQ(reset->status, 200) << reset->body;
  for (WebClient* ended : {&laptop, &desktop}) {
    auto me = ended->get("/api/auth/me");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 401);
    EXPECT_EQ(body_of(me)["code"], "UNAUTHORIZED");
  }
  EXPECT_EQ(bystander.get("/api/auth/me")->status, 200) << "other users keep their sessions";

  WebClient fresh(app);
  // Checked from a client without a session, so the answers depend on the stored password only.
  EXPECT_EQ(fresh.post("/api/auth/login", {{"email", "reset@example.com"}, {"password", "old-password"}})->status, 400);
  EXPECT_EQ(fresh.post("/api/auth/login", {{"email", "reset@example.com"}, {"password", "new-password-123"}})->status,
            200);
}

TEST_F(Accounts, ACodeDiesAfterFiveWrongGuesses) {
  WebClient browser(app);
  ASSERT_TRUE(browser.post("/api/auth/register",
                           {{"email", "guess@example.com"}, {"password", "password1"}, {"username", "Guess"}}));
  std::string code = mailed_code(app, "guess@example.com");
  std::string wrong = code == "000000" ? "111111" : "000000";
  // All five guesses, the fifth included, are answered as wrong. The code is dead only from the
  // sixth attempt on, and then even the right value is reported as expired, so the user knows to
  // ask for a new one.
  for (int i = 0; i < 5; ++i) {
    auto res = browser.post("/api/auth/verify", {{"email", "guess@example.com"}, {"code", wrong}});
    ASSERT_TRUE(res);
    EXPECT_EQ(body_of(res)["code"], "AUTH_WRONG_CODE") << i;
  }
  auto right = browser.post("/api/auth/verify", {{"email", "guess@example.com"}, {"code", code}});
  ASSERT_TRUE(right);
  EXPECT_EQ(right->status, 400);
  EXPECT_EQ(body_of(right)["code"], "AUTH_CODE_EXPIRED");
  EXPECT_FALSE(browser.session());
}

TEST_F(Accounts, WrongCodeGuessesCountAcrossResendsUntilADayHasPassed) {
  signed_up(app, "Guess", "guess@example.com", "password1");
  WebClient stranger(app);
  // Always sends the same acceptable new password, so the code is the only thing that can decide
  // the answer.
  const auto reset = [&](const std::string& code) {
    return stranger.post("/api/auth/reset",
                         {{"email", "guess@example.com"}, {"code", code}, {"password", "new-password"}});
  };
  // Resent codes, each guessed wrong until it dies, until the day's guesses are spent.
  for (std::int64_t guessed = 0; guessed < account::code_guesses_per_day;) {
    // Needed in every round, or the request for the next code would be refused by the cooldown.
    app.clock().advance(std::chrono::seconds(61));
    ASSERT_EQ(stranger.post("/api/auth/forgot", {{"email", "guess@example.com"}})->status, 200);
    // Worked out anew for each code, since a fixed value could by chance be the right one in some
    // round.
    std::string wrong = mailed_code(app, "guess@example.com") == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5 && guessed < account::code_guesses_per_day; ++i, ++guessed) {
      ASSERT_EQ(body_of(reset(wrong))["code"], "AUTH_WRONG_CODE") << guessed;
    }
  }
  app.clock().advance(std::chrono::seconds(61));
  // Asking for a code still succeeds while the guesses are spent. This code has had no wrong
  // guess, so a refusal shows that the count belongs to the address and not to the single code.
  ASSERT_EQ(stranger.post("/api/auth/forgot", {{"email", "guess@example.com"}})->status, 200);
  std::string code = mailed_code(app, "guess@example.com");
  auto locked = reset(code);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->status, 429) << "even the right code waits: " << locked->body;
  // The wait is in seconds and must exceed 82,800, which is 23 hours. It is close to a full day,
  // and the spare hour covers the minute or so by which each round of the loop moved the clock.
  EXPECT_GT(body_of(locked)["retryAfter"].get<std::int64_t>(), 23 * 60 * 60);

  app.clock().advance(std::chrono::hours(24));
  // The code mailed a day earlier is not reused: a new one is requested, so its age cannot spoil
  // the check that guessing is allowed again.
  ASSERT_EQ(stranger.post("/api/auth/forgot", {{"email", "guess@example.com"}})->status, 200);
  auto accepted = reset(mailed_code(app, "guess@example.com"));
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200) << accepted->body;
}

TEST_F(Accounts, CodeMailsAreLimitedAndSayNothingOfUnknownAddresses) {
  WebClient browser(app);
  ASSERT_TRUE(browser.post("/api/auth/register",
                           {{"email", "slow@example.com"}, {"password", "password1"}, {"username", "Slow"}}));
  auto resend = browser.post("/api/auth/resend", {{"email", "slow@example.com"}});
  ASSERT_TRUE(resend);
  EXPECT_EQ(resend->status, 429) << "registration just mailed a code";
  json body = body_of(resend);
  EXPECT_EQ(body["code"], "RATE_LIMITED");
  // The wait must be a usable number: at least one second, and no longer than the full cooldown.
  EXPECT_GT(body["retryAfter"].get<int>(), 0);
  EXPECT_LE(body["retryAfter"].get<int>(), 60);
  // Only the registration's mail counts. The refused resend must not have sent anything.
  EXPECT_EQ(mail_count(app, "slow@example.com"), 1);

  // An unknown address gets the same 200 as a known one would, so the answer does not tell whether
  // an account exists. The mail count below shows that nothing was really sent.
  struct {
    const char* path;
    const char* email;
    int status;
  } cases[] = {
      {"/api/auth/resend", "ghost@example.com", 200},
      {"/api/auth/forgot", "ghost@example.com", 200},
      {"/api/auth/forgot", "slow@example.com", 403},  // not verified: the page goes to its verify view
  };
  for (const auto& c : cases) {
    auto res = browser.post(c.path, {{"email", c.email}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.path << " " << c.email << ": " << res->body;
  }
  EXPECT_EQ(mail_count(app, "ghost@example.com"), 0);
  // Moves past any cooldown started by the requests above, so the answer has to come from the
  // unverified state and not from a rate limit.
  app.clock().advance(std::chrono::seconds(61));
  EXPECT_EQ(body_of(browser.post("/api/auth/forgot", {{"email", "slow@example.com"}}))["needsVerification"], true);
}

TEST_F(Accounts, CodeCooldownsAnswerAlikeForKnownAndUnknownAddresses) {
  signed_up(app, "Known", "known@example.com", "password1");
  app.clock().advance(std::chrono::seconds(61));
  // Runs the same steps for an address with an account and one without. Any difference in status
  // or wait would reveal which is which.
  for (const char* email : {"known@example.com", "ghost@example.com"}) {
    WebClient browser(app);
    auto first = browser.post("/api/auth/forgot", {{"email", email}});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << email << ": " << first->body;
    app.clock().advance(std::chrono::seconds(10));
    // The leading blank must not make this a new address: 10 of the 60 seconds have passed, so
    // both spellings share the remaining 50.
    auto again = browser.post("/api/auth/forgot", {{"email", std::string(" ") + email}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 429) << email << ": " << again->body;
    EXPECT_EQ(body_of(again)["retryAfter"], 50) << email;
    // The added letter makes a different address, not another spelling of the same one, so the
    // running cooldown must not apply to it.
    auto other_case = browser.post("/api/auth/forgot", {{"email", "X" + std::string(email)}});
    ASSERT_TRUE(other_case);
    EXPECT_EQ(other_case->status, 200) << "another address has its own turn";
  }
  // The repeated request within the cooldown must add no mail, and the request for the address
  // with the extra letter goes to another mailbox.
  EXPECT_EQ(mail_count(app, "known@example.com"), 2) << "the verify code and one reset code";
}

TEST_F(Accounts, SignedInRoutesAndLogout) {
  WebClient guest(app);
  httplib::Result refused[] = {guest.get("/api/auth/me"), guest.put("/api/auth/status", {{"status", "busy"}})};
  for (const auto& res : refused) {
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
    EXPECT_EQ(body_of(res)["code"], "UNAUTHORIZED");
  }

  WebClient browser = signed_up(app, "Status", "status@example.com", "password1");
  // The refused values come last on purpose: the later read must still show away, the last
  // accepted one, so a refused update changes nothing.
  struct {
    json body;
    int status;
  } cases[] = {{{{"status", "busy"}}, 200},
               {{{"status", "away"}}, 200},
               {{{"status", "sleeping"}}, 400},
               {{{"status", 1}}, 400}};
  for (const auto& c : cases) {
    auto res = browser.put("/api/auth/status", c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.body.dump();
    if (c.status == 200) {
      EXPECT_EQ(body_of(res)["status"], c.body["status"]);
    }
  }
  EXPECT_EQ(body_of(browser.get("/api/auth/me"))["user"]["manualStatus"], "away");

  // Copied before logging out, because the logout answer clears the cookie that the client holds.
  std::optional<std::string> token = browser.session();
  auto out = browser.post("/api/auth/logout", json::object());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 200);
  // Max-Age=0 makes a browser drop the cookie. That covers only the browser's side, so the replay
  // below checks that the server has ended the session too.
  EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
  WebClient replay(app);
  replay.use_session(token);
  EXPECT_EQ(replay.get("/api/auth/me")->status, 401) << "a logged-out token stays dead";
}

TEST_F(Accounts, SqlMetacharactersAreStoredAndReturnedLiterally) {
  // Quotes, a semicolon, an SQL comment mark, LIKE wildcards and a backslash, all of which would
  // change a statement if the value were pasted into it instead of bound.
  const std::string email = R"(o'brien";--%_\*@example.com)";
  // The raw string ends only where a closing parenthesis is directly followed by a quote, so the
  // inner one belongs to the password and the final one does not.
  const std::string password = R"('";--%_\)OR(1=1)";
  WebClient browser = signed_up(app, "Quote_1", email, password);
  EXPECT_EQ(body_of(browser.get("/api/auth/me"))["user"]["email"], email);
  WebClient again(app);
  auto login = again.post("/api/auth/login", {{"email", email}, {"password", password}});
  ASSERT_TRUE(login);
  EXPECT_EQ(login->status, 200) << login->body;
  EXPECT_EQ(body_of(login)["user"]["email"], email);

  // The password is the right one each time, so only the address can cause the refusal. A lone
  // percent sign would match every user if the lookup used LIKE.
  for (const char* attack : {"' OR '1'='1", "%", "o'brien\";--%_\\*@example.com' --"}) {
    WebClient intruder(app);
    auto res = intruder.post("/api/auth/login", {{"email", attack}, {"password", password}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << attack;
  }
  EXPECT_EQ(count("SELECT count(*) FROM users WHERE email = ?", email), 1);
}

TEST(SeededAdministrator, ExistsOnlyWhenAPasswordFileNamesItsPassword) {
  cv_test::TempDir dir;
  // The file ends with a newline while the sign-in below uses the password without it, so the line
  // end must be stripped on reading.
  dir.write("admin-password", "Adm1n-pass\n");
  // With no file named, the same sign-in is refused like any unknown account. No built-in password
  // stands in for the missing one.
  struct {
    std::string file;
    int status;
  } cases[] = {{"", 400}, {(dir.path() / "admin-password").string(), 200}};
  for (const auto& c : cases) {
    Options opts = testing::api_only();
    opts.admin_password_file = c.file;
    RunningApp app(opts);
    WebClient browser(app);
    auto res = browser.post("/api/auth/login",
                            {{"email", std::string(account::seeded_admin_email)}, {"password", "Adm1n-pass"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.file << ": " << res->body;
    if (c.status != 200) continue;
    json user = body_of(res)["user"];
    EXPECT_EQ(user["role"], "admin");
    // The administrator holds the single wildcard entry, where an ordinary user has an empty list.
    EXPECT_EQ(user["permissions"], json::array({"*"}));
  }
}

TEST(SeededAdministrator, ItsGameIdIsHeldInAnyCase) {
  RunningApp app(testing::api_only());
  // The whole name is compared without regard to case. Admin2 shows that merely starting with the
  // held name is allowed.
  struct {
    const char* username;
    int status;
  } cases[] = {{"admin", 409}, {"Admin", 409}, {"ADMIN", 409}, {"Admin2", 200}};
  int n = 0;
  for (const auto& c : cases) {
    WebClient browser(app);
    // A new address for each case, so a conflict can only be about the game ID.
    const std::string email = "player" + std::to_string(++n) + "@example.com";
    auto res =
        browser.post("/api/auth/register", {{"email", email}, {"password", "password1"}, {"username", c.username}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.username << ": " << res->body;
    if (c.status == 409) {
      EXPECT_EQ(body_of(res)["code"], "AUTH_USERNAME_TAKEN") << c.username;
    }
  }
}

// The service on a database file in `dir`, seeding the administrator from `password` when given.
Options on_file(const cv_test::TempDir& dir, const std::string& password) {
  Options opts = testing::api_only();
  // A database on disk outlives the app that opened it, which lets a test start the service again
  // on the same data. The directory must therefore outlive each app that uses it.
  opts.db_path = (dir.path() / "service.db").string();
  // Each call overwrites the same password file, so a later start with another password acts as a
  // changed secret.
  if (!password.empty()) opts.admin_password_file = dir.write("admin-password", password + "\n").string();
  return opts;
}

TEST(SeededAdministrator, SeedsBesideAnAccountThatTookItsGameIdBeforeItWasHeld) {
  cv_test::TempDir dir;
  {
    // The inner block closes the first app before the second opens the same database file.
    RunningApp before(on_file(dir, ""));
    // Inserted by SQL because registration refuses this game ID. The hash is only a placeholder,
    // since nobody signs in to this account.
    ASSERT_TRUE(before.database().with([](Connection& conn) {
      return conn.exec("INSERT INTO users (username, name, email, password_hash) VALUES ('Admin', 'Admin', ?, 'x')",
                       "early@example.com");
    }));
  }
  RunningApp app(on_file(dir, "Adm1n-pass"));
  WebClient browser(app);
  auto res = browser.post("/api/auth/login",
                          {{"email", std::string(account::seeded_admin_email)}, {"password", "Adm1n-pass"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  // The sign-in must reach the seeded account. Seeding may neither fail on the name that is
  // already in use nor turn the earlier account into the administrator.
  EXPECT_EQ(body_of(res)["user"]["role"], "admin");
}

TEST(SeededAdministrator, ANewPasswordEndsItsSessionsAndTheSameOneKeepsThem) {
  cv_test::TempDir dir;
  // Declared outside the block so that the token survives the first app and can be presented to
  // the later ones.
  std::optional<std::string> token;
  {
    RunningApp app(on_file(dir, "first-pass"));
    WebClient browser(app);
    ASSERT_EQ(
        browser
            .post("/api/auth/login", {{"email", std::string(account::seeded_admin_email)}, {"password", "first-pass"}})
            ->status,
        200);
    token = browser.session();
  }
  // The order matters, as both starts share one database. The unchanged password comes first and
  // must keep the session; the new one then ends it. The other way round, the session would
  // already be gone when the first case was tried.
  struct {
    const char* password;
    int me;
  } starts[] = {{"first-pass", 200}, {"second-pass", 401}};
  for (const auto& start : starts) {
    RunningApp app(on_file(dir, start.password));
    WebClient browser(app);
    // Sets the saved token directly. Signing in again would make a new session and prove nothing
    // about the old one.
    browser.use_session(token);
    auto me = browser.get("/api/auth/me");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, start.me) << start.password;
  }
}

TEST(SeededAdministrator, AnUnusablePasswordFileStopsTheStart) {
  cv_test::TempDir dir;
  // One password is too short and one contains a space, while the third name in the loop is never
  // written. So both the password rule and an unreadable file are covered.
  dir.write("short", "abc\n");
  dir.write("spaced", "has a space\n");
  for (const std::string file : {"short", "spaced", "missing"}) {
    Options opts = testing::api_only();
    opts.admin_password_file = dir.path() / file;
    // Calls the factory directly, because here the failed start is the result under test and its
    // error text has to be read.
    auto app = App::create(opts);
    ASSERT_FALSE(app) << file;
    EXPECT_NE(app.error().find("administrator password"), std::string::npos) << app.error();
  }
}

}  // namespace
}  // namespace cv::service
