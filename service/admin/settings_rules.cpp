/*
 * Holds the rules a set of settings must meet before it is stored, and the merge that fills in a
 * missing password. `check_settings` stops at the first broken rule and returns its refusal, or
 * nothing when the settings are good. The sync address is judged by its host alone, which
 * `sync_host_of` extracts and `is_allowed_sync_host` looks up.
 */
#include "service/admin/settings_rules.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "service/admin/content_errors.hpp"
#include "service/core/text_controls.hpp"

namespace cv::service::admin {
namespace {

constexpr std::array<std::string_view, 2> sync_hosts{"wiki.warframe.com", "warframe.fandom.com"};
constexpr std::size_t max_host = 253;
constexpr std::size_t max_address = 254;
constexpr std::size_t max_secret = 256;
constexpr std::size_t max_url = 2048;

Refusal refused(std::string_view code, std::string text) {
  return Refusal{400, std::string(code), std::move(text)};
}

// The limit counts bytes, not characters, so non-ASCII text reaches it sooner. Empty text passes.
bool plain(std::string_view text, std::size_t longest) {
  return text.size() <= longest && !has_controls(text);
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values, which
  // bytes above 127 would be where `char` is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// Compares whole names in lower case, so a subdomain of a listed host is not allowed, and callers
// must lower the case first as `sync_host_of` does.
bool is_allowed_sync_host(std::string_view host) {
  return std::find(sync_hosts.begin(), sync_hosts.end(), host) != sync_hosts.end();
}

std::string sync_host_of(std::string_view url) {
  std::string text = lower(url);
  std::string_view rest = text;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (!rest.starts_with(scheme)) continue;
    rest.remove_prefix(scheme.size());
    // With no path, query or fragment the search gives `npos`, and `substr` then takes all that is
    // left.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user part ("name@") or a port would let the text point elsewhere than it seems.
    if (authority.find_first_of("@:\\") != std::string_view::npos) return "";
    return std::string(authority);
  }
  return "";
}

Verdict check_settings(const ServiceSettings& settings) {
  using namespace content_errors;
  if (!plain(settings.smtp_host, max_host) || settings.smtp_host.find(' ') != std::string::npos)
    return refused(bad_settings, "SMTP 服务器地址无效");
  if (settings.smtp_port < 1 || settings.smtp_port > 65535) return refused(bad_settings, "端口须为 1 到 65535");
  if (!plain(settings.smtp_user, max_address)) return refused(bad_settings, "邮箱账号无效");
  if (!plain(settings.smtp_pass, max_secret)) return refused(bad_settings, "授权码无效");
  if (!plain(settings.smtp_from, max_address)) return refused(bad_settings, "发件人无效");
  const std::string& url = settings.warframe_sync_url;
  if (url.empty()) return std::nullopt;
  // Catches the space and every byte below it, such as tab and newline.
  const bool spaced = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' '; });
  if (url.size() > max_url || spaced || has_controls(url) || !is_allowed_sync_host(sync_host_of(url))) {
    return refused(sync_address_refused,
                   "同步地址须为 http(s) 开头、指向允许的数据源（wiki.warframe.com 或 warframe.fandom.com）");
  }
  return std::nullopt;
}

ServiceSettings merged_settings(const ServiceSettings& stored, ServiceSettings written) {
  // Because empty means "keep", a stored password can be replaced this way but not cleared.
  if (written.smtp_pass.empty()) written.smtp_pass = stored.smtp_pass;
  return written;
}

}  // namespace cv::service::admin
