#pragma once
// Raw-bytes answers wait here under an unguessable token until the page's bridge fetches
// them once from the embedded origin; a JSC typed array would be far too slow.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cv {

inline constexpr std::string_view kBytesPathPrefix = "/__shell_bytes/";

class OneShotBytes {
 public:
  // Returns the path under which the bytes are served once.
  std::string put(std::vector<std::uint8_t> bytes);
  std::optional<std::vector<std::uint8_t>> take(std::string_view path);

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> waiting_;
};

}  // namespace cv
