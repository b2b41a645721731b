#pragma once
// What an announcement written in the console may be; no SQL, no HTTP.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"
#include "src/common/result.hpp"

namespace cv::service::admin {

// The editor's record, its texts trimmed.
struct AnnouncementForm {
  std::string title;
  std::string body;
  std::string type;
  bool pinned = false;
  bool published = true;
  std::optional<std::int64_t> starts_at;  // Unix ms; none: live once written
  std::optional<std::int64_t> ends_at;    // Unix ms; none: for good
};

// A start or end as the editor sends it: empty for none, else ISO 8601 that names its zone
// ("Z" or an offset). A zone-less text is refused: the service cannot tell where it was typed.
cv::result<std::optional<std::int64_t>> read_shown_time(std::string_view text);

// The title of 2 to 60 characters, the body of 1 to 2000, a known type, an end after the start.
Verdict check_announcement(const AnnouncementForm& form);

}  // namespace cv::service::admin
