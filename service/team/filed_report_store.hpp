#pragma once
// The reports a user filed, as the own moderation record lists them: SQL only. The reports
// themselves are taken by the social feature, which owns their table.
#include <cstdint>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

struct FiledReport {
  std::int64_t id;
  std::int64_t target_id;
  std::string target_name;
  std::string status;
  std::int64_t created_at;  // Unix ms
};

class FiledReportStore {
 public:
  explicit FiledReportStore(Database& db) : db_(db) {}

  // The newest first.
  cv::result<std::vector<FiledReport>> filed_by(std::int64_t reporter_id);

 private:
  Database& db_;
};

}  // namespace cv::service::team
