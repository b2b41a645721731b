#pragma once
// Outgoing mail. No mail server exists here, so every message becomes a log line and a row
// of the `outbox` table, where a developer or a test reads the codes a user would get.
#include <string>

#include "service/core/database.hpp"

namespace cv::service {

struct Mail {
  std::string to;
  std::string subject;
  std::string body;
};

class Outbox {
 public:
  explicit Outbox(Database& db) : db_(db) {}

  cv::status send(const Mail& mail);

 private:
  Database& db_;
};

}  // namespace cv::service
