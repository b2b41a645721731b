/*
 * Reads one user's filed reports, joined to the present names of the reported users, in a single
 * capped query.
 */
#include "service/team/filed_report_store.hpp"

#include <tuple>

namespace cv::service::team {
namespace {

// Far more than ten reports an hour leave waiting at once.
constexpr int max_listed = 200;

}  // namespace

cv::result<std::vector<FiledReport>> FiledReportStore::filed_by(std::int64_t reporter_id) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<FiledReport>> {
    // The tuple's types follow the select list column by column, and FiledReport declares its
    // fields in that order; change the three together. The id breaks ties between reports of the
    // same millisecond.
    auto rows = conn.rows<std::tuple<std::int64_t, std::int64_t, std::string, std::string, std::int64_t>>(
        "SELECT r.id, r.target_id, u.username, r.status, r.created_at FROM reports r JOIN users u ON u.id = r.target_id"
        " WHERE r.reporter_id = ? ORDER BY r.created_at DESC, r.id DESC LIMIT ?",
        reporter_id, max_listed);
    if (!rows) return cv::fail(rows.error());
    std::vector<FiledReport> out;
    for (auto& row : *rows) out.push_back(record_of<FiledReport>(std::move(row)));
    return out;
  });
}

}  // namespace cv::service::team
