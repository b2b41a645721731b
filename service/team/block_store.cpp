#include "service/team/block_store.hpp"

#include <tuple>

namespace cv::service::team {

cv::result<std::vector<Block>> BlockStore::list(std::int64_t user_id) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<Block>> {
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

}  // namespace cv::service::team
