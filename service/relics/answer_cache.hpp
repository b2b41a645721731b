#pragma once
// An answer built once and kept: the seed loads only before the routes exist, so the relic
// tables never change while the service runs, and the large drop table need not be read and
// serialised again for every page that opens.
#include <memory>
#include <mutex>
#include <string>

#include "src/common/result.hpp"

namespace cv::service::relics {

class AnswerCache {
 public:
  // The kept text, else what build() gives (result<std::string>), kept when it succeeded.
  template <class Build>
  cv::result<std::shared_ptr<const std::string>> get(Build build) {
    std::lock_guard lock(mutex_);
    if (!text_) {
      auto built = build();
      if (!built) return cv::fail(built.error());
      text_ = std::make_shared<const std::string>(std::move(*built));
    }
    return text_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<const std::string> text_;
};

}  // namespace cv::service::relics
