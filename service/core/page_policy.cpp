#include "service/core/page_policy.hpp"

#include "src/common/content_policy.hpp"
#include "src/common/script_hashes.hpp"

namespace cv::service {
namespace {

std::vector<std::string> script_sources(std::string_view html) {
  std::vector<std::string> sources{"'self'"};
  for (const auto& script : inline_scripts(html)) sources.push_back(sha256_source(script));
  return sources;
}

}  // namespace

std::string served_page_policy(std::string_view html) {
  return write_policy({
      {"default-src", {"'self'"}},
      {"script-src", script_sources(html)},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:"}},
      {"font-src", {"'self'", "data:"}},
      // The boot page probes the local service at its fixed address wherever it was served from.
      {"connect-src", {"'self'", "http://127.0.0.1:5173", "http://localhost:5173"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  });
}

}  // namespace cv::service
