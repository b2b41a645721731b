#pragma once
// SQL of players' builds and their likes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "src/common/result.hpp"

namespace cv::service::builds {

// What a save writes, already checked and derived from the catalogue.
struct BuildFields {
  std::string title;
  std::string category;
  std::string item_name;
  std::string item_unique;
  std::string description;
  std::string visibility;
  std::string slots;      // JSON list
  std::string abilities;  // JSON object
  std::int64_t forma_count = 0;
  std::int64_t capacity_used = 0;
};

struct StoredBuild {
  std::string code;
  std::int64_t owner_id = 0;
  std::string owner_name;
  BuildFields fields;
  std::int64_t views = 0;
  std::int64_t likes = 0;
  std::int64_t updated_at = 0;
};

struct ListQuery {
  std::string scope;  // mine, friends or public
  std::int64_t viewer_id = 0;
  std::string title;  // part of the title
  std::string item;   // part of the object's English or Chinese name
  bool hot = false;
  int page = 1;
};

struct BuildPage {
  std::vector<StoredBuild> items;
  std::int64_t total = 0;
};

struct Like {
  bool liked = false;
  std::int64_t likes = 0;
};

class BuildStore {
 public:
  explicit BuildStore(Database& db) : db_(db) {}

  // False when the code is taken.
  cv::result<bool> create(const std::string& code, std::int64_t owner_id, const BuildFields& fields, std::int64_t now);
  cv::result<std::optional<StoredBuild>> find(const std::string& code);
  cv::status update(const std::string& code, const BuildFields& fields, std::int64_t now);
  cv::status remove(const std::string& code);
  cv::status add_view(const std::string& code);
  cv::result<bool> liked(const std::string& code, std::int64_t user_id);
  cv::result<Like> toggle_like(const std::string& code, std::int64_t user_id);
  cv::result<bool> friends(std::int64_t a, std::int64_t b);
  cv::result<BuildPage> list(const ListQuery& query);

 private:
  Database& db_;
};

}  // namespace cv::service::builds
