/*
 * Reads and writes the user_blocks table through the shared database handle. Adding gathers facts,
 * lets the caller's rule judge them and inserts only if it agrees. A refusal is a normal outcome,
 * while a failed result means the database call failed.
 */
#include "service/team/block_store.hpp"

#include <tuple>

namespace cv::service::team {

cv::result<std::vector<Block>> BlockStore::list(std::int64_t user_id) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<Block>> {
    // The target's id breaks ties between blocks made in the same millisecond, so the order stays
    // stable.
    auto rows = conn.rows<std::tuple<std::int64_t, std::string, std::int64_t>>(
        "SELECT b.target_id, u.username, b.created_at FROM user_blocks b JOIN users u ON u.id = b.target_id"
        " WHERE b.user_id = ? ORDER BY b.created_at DESC, b.target_id",
        user_id);
    if (!rows) return cv::fail(rows.error());
    std::vector<Block> out;
    for (auto& row : *rows) out.push_back(record_of<Block>(std::move(row)));
    return out;
  });
}

cv::result<BlockAdded> BlockStore::add(std::int64_t user_id, std::int64_t target_id, std::int64_t now,
                                       const Rule& rule) {
  // Lives outside the transaction because the lambda can return only a status; the lambda fills it
  // by reference.
  BlockAdded outcome;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // The numbered parameters let two bound values serve all three subqueries.
      auto facts = conn.row<std::tuple<bool, bool, int>>(
          "SELECT EXISTS (SELECT 1 FROM users WHERE id = ?2),"
          " EXISTS (SELECT 1 FROM user_blocks WHERE user_id = ?1 AND target_id = ?2),"
          " (SELECT count(*) FROM user_blocks WHERE user_id = ?1)",
          user_id, target_id);
      if (!facts) return cv::fail(facts.error());
      BlockFacts read{user_id, target_id};
      // The tie must follow the column order of the SELECT.
      if (*facts) std::tie(read.target_exists, read.already, read.blocked) = **facts;
      outcome.already = read.already;
      outcome.refusal = rule(read);
      // Returning ok without the insert leaves an earlier block with its first created_at.
      if (outcome.refusal || read.already) return cv::ok();
      return conn.exec("INSERT INTO user_blocks (user_id, target_id, created_at) VALUES (?, ?, ?)", user_id, target_id,
                       now);
    });
  });
  if (!done) return cv::fail(done.error());
  return outcome;
}

cv::status BlockStore::remove(std::int64_t user_id, std::int64_t target_id) {
  return db_.with([&](Connection& conn) {
    return conn.exec("DELETE FROM user_blocks WHERE user_id = ? AND target_id = ?", user_id, target_id);
  });
}

}  // namespace cv::service::team
