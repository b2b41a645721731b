#pragma once
// The service's database: one migrated connection shared by all request threads.
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "service/core/migrations.hpp"

namespace cv::service {

class Database {
 public:
  // Opens the database and brings every feature's schema up to date before anyone may use it.
  static cv::result<Database> open(const std::string& path, std::span<const FeatureSchema> schemas);

  // Runs work with the connection held exclusively, so a transaction never interleaves
  // with another request's statements.
  template <class Work>
  auto with(Work&& work) {
    std::lock_guard lock(*mutex_);
    return work(conn_);
  }

 private:
  explicit Database(Connection conn) : conn_(std::move(conn)), mutex_(std::make_unique<std::mutex>()) {}

  Connection conn_;
  std::unique_ptr<std::mutex> mutex_;  // boxed so the database can be moved out of a result
};

}  // namespace cv::service
