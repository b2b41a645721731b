#pragma once
// An answer built once and kept, plain and in each coding: the seed loads only before the
// routes exist, so the relic tables never change while the service runs, and the large drop
// table need not be read, serialised and compressed again for every page that opens.
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "service/core/compression.hpp"
#include "src/common/result.hpp"

namespace cv::service::relics {

class AnswerCache {
 public:
  struct Kept {
    std::shared_ptr<const std::string> text;
    Coding coding;  // identity when the answer is too small to be worth it
  };

  // The answer in the coding, made from build() (result<std::string>) on first use; a
  // failure is not kept, so the next request tries again.
  template <class Build>
  cv::result<Kept> get(Coding coding, Build build) {
    std::lock_guard lock(mutex_);
    auto& plain = variants_[static_cast<std::size_t>(Coding::identity)];
    if (!plain) {
      auto built = build();
      if (!built) return cv::fail(built.error());
      plain = std::make_shared<const std::string>(std::move(*built));
    }
    if (!worth_compressing("application/json", plain->size())) coding = Coding::identity;
    auto& variant = variants_[static_cast<std::size_t>(coding)];
    if (!variant) {
      auto packed = compress(*plain, coding, Effort::kept);
      if (!packed) return cv::fail(packed.error());
      variant = std::make_shared<const std::string>(std::move(*packed));
    }
    return Kept{variant, coding};
  }

 private:
  std::mutex mutex_;
  std::array<std::shared_ptr<const std::string>, 3> variants_;  // by Coding
};

}  // namespace cv::service::relics
