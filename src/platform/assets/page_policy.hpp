#pragma once
// The content security policy of a stored page: the configured policy plus fresh nonces
// for the page's inline elements and the hashes of the scripts it may run.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "src/common/content_policy.hpp"

namespace cv {

inline constexpr std::string_view kScriptNoncePlaceholder = "__CV_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__CV_STYLE_NONCE__";

struct PolicedPage {
  std::string html;    // with every placeholder replaced by its nonce
  std::string policy;  // the Content-Security-Policy header value
};

using NonceSource = std::function<std::uint64_t()>;

// A random 64-bit number from the system's cryptographic source.
std::uint64_t random_nonce();

PolicedPage police_page(std::string html, ContentPolicy policy, std::span<const std::string_view> script_hashes,
                        const NonceSource& nonce = random_nonce);

}  // namespace cv
