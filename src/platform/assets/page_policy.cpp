/*
 * Gives a page's inline elements fresh nonces and writes a policy that admits them. police_page
 * works on its own copies of the page and the configured policy: it fills the script placeholders
 * and extends script-src, does the same for styles, then writes out the policy. The returned page
 * and policy belong together, since the nonces in one must match those in the other.
 */
#include "src/platform/assets/page_policy.hpp"

#include <sodium.h>

#include <algorithm>
#include <vector>

#include "src/common/content_policy.hpp"

namespace cv {
namespace {

// Replaces each occurrence with its own nonce and returns the nonces in order.
std::vector<std::string> fill_placeholders(std::string& html, std::string_view placeholder, const NonceSource& nonce) {
  std::vector<std::string> nonces;
  for (size_t at = html.find(placeholder); at != std::string::npos; at = html.find(placeholder, at)) {
    nonces.push_back(std::to_string(nonce()));
    html.replace(at, placeholder.size(), nonces.back());
    // Continues behind the inserted nonce, so replaced text is not searched again.
    at += nonces.back().size();
  }
  return nonces;
}

void extend_directive(ContentPolicy& directives, std::string_view name, const std::vector<std::string>& nonces,
                      std::span<const std::string_view> hashes) {
  // With nothing to add, the directive stays as configured and is not created.
  if (nonces.empty() && hashes.empty()) return;
  auto it =
      std::find_if(directives.begin(), directives.end(), [&](const PolicyDirective& d) { return d.name == name; });
  if (it == directives.end()) it = directives.insert(directives.end(), PolicyDirective{std::string(name), {}});
  // A directive created here takes over from default-src, so 'self' keeps the page's own files
  // loadable.
  if (std::find(it->sources.begin(), it->sources.end(), "'self'") == it->sources.end()) {
    it->sources.emplace_back("'self'");
  }
  for (const auto& n : nonces) it->sources.push_back("'nonce-" + n + "'");
  for (const auto& h : hashes) it->sources.emplace_back(h);
}

}  // namespace

std::uint64_t random_nonce() {
  std::uint64_t value = 0;
  randombytes_buf(&value, sizeof value);
  return value;
}

PolicedPage police_page(std::string html, ContentPolicy policy, std::span<const std::string_view> script_hashes,
                        const NonceSource& nonce) {
  const auto script_nonces = fill_placeholders(html, kScriptNoncePlaceholder, nonce);
  extend_directive(policy, "script-src", script_nonces, script_hashes);
  const auto style_nonces = fill_placeholders(html, kStyleNoncePlaceholder, nonce);
  extend_directive(policy, "style-src", style_nonces, {});
  return {std::move(html), write_policy(policy)};
}

}  // namespace cv
