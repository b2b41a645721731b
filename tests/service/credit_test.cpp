/*
 * Checks a user's credit score, its ledger of changes and the badge that goes with a score. The
 * fixture opens a fresh in-memory database with the full service schema and inserts one user, who
 * gets id 1, the id the tests pass on. Calls to the credit store go through with(), which runs
 * them on that database's connection.
 */
#include <gtest/gtest.h>

#include "service/core/database.hpp"
#include "service/credit/credit_store.hpp"
#include "service/features.hpp"

namespace cv::service::credit {
namespace {

class Credit : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Database::open(":memory:", all_schemas());
    ASSERT_TRUE(opened) << opened.error();
    db_.emplace(std::move(*opened));
    auto added = db_->with([](Connection& conn) {
      return conn.exec("INSERT INTO users (username, name, email, password_hash) VALUES ('A', 'A', 'a@x.io', 'x')");
    });
    ASSERT_TRUE(added) << added.error();
  }
  template <class F>
  auto with(F f) {
    return db_->with(f);
  }
  std::optional<Database> db_;
};

TEST_F(Credit, IsFullUntilTheFirstChange) {
  auto score = with([](Connection& conn) { return score_of(conn, 1); });
  ASSERT_TRUE(score) << score.error();
  EXPECT_EQ(*score, kFullScore);
}

TEST_F(Credit, ChangesStayWithinBoundsAndRecordWhatApplied) {
  struct Step {
    std::int64_t delta;
    std::int64_t after;
    std::int64_t recorded;
  };
  // The score is held between 0 and 100 and the ledger keeps the part that applied: at 70, a
  // change of -90 stops at 0 and is recorded as -70.
  const Step steps[] = {{5, 100, 0}, {-30, 70, -30}, {-90, 0, -70}, {-1, 0, 0}, {45, 45, 45}};
  // Incremented before each use, so the five changes are stamped 1001 to 1005.
  std::int64_t at = 1000;
  for (const auto& step : steps) {
    auto after = with([&](Connection& conn) { return add_change(conn, 1, step.delta, "flake", ++at); });
    ASSERT_TRUE(after) << after.error();
    EXPECT_EQ(*after, step.after) << "delta " << step.delta;
  }
  auto ledger = with([](Connection& conn) { return ledger_of(conn, 1, 3); });
  ASSERT_TRUE(ledger) << ledger.error();
  // Newest first: these are the fifth, fourth and third change. The fourth is listed though it
  // moved nothing.
  ASSERT_EQ(ledger->size(), 3u);
  EXPECT_EQ((*ledger)[0].delta, 45);
  EXPECT_EQ((*ledger)[0].after, 45);
  EXPECT_EQ((*ledger)[1].delta, 0);
  EXPECT_EQ((*ledger)[2].delta, -70);
  EXPECT_EQ((*ledger)[2].created_at, 1003);
}

TEST(CreditBadge, FollowsTheScoreBands) {
  // Both sides of each boundary: 80 is the lowest good score, 60 the lowest fair one.
  const std::pair<std::int64_t, std::string_view> rows[] = {{100, "good"}, {80, "good"}, {79, "fair"},
                                                            {60, "fair"},  {59, "poor"}, {0, "poor"}};
  for (const auto& [score, badge] : rows) EXPECT_EQ(badge_of(score), badge) << score;
}

}  // namespace
}  // namespace cv::service::credit
