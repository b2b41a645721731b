#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cv::service::announce {

struct Announcement {
  std::int64_t id = 0;
  std::string type;
  std::string title;
  std::string body;
  bool pinned = false;
  std::int64_t created_at = 0;              // Unix ms
  std::optional<std::int64_t> ends_at;      // Unix ms
  std::int64_t updated_at = 0;              // Unix ms
  bool published = true;                    // a draft is never shown
  std::optional<std::int64_t> starts_at{};  // Unix ms; live from created_at when absent
};

// Whether the bar shows it at `now`.
bool is_live(const Announcement& item, std::int64_t now);

struct AnnouncementList {
  std::vector<Announcement> live;     // pinned first, then the newest
  std::vector<Announcement> history;  // the latest ended first
  std::int64_t unread = 0;
};

// A number for the state of the live list: it changes when an item starts, ends or is edited,
// and stays within what a page's number holds exactly (53 bits).
std::int64_t list_version(const std::vector<Announcement>& live);

}  // namespace cv::service::announce
