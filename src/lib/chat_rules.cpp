/*
 * Decides by string comparison alone what the chat window loads and where it may go.
 * is_within_origin is the shared test: it tells whether a window already shows the service and
 * whether an address may be visited. Addresses are compared as written, with no normalising of
 * case or default ports.
 */
#include "src/lib/chat_rules.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "src/common/json_quoted.hpp"
#include "src/platform/local_origin.hpp"

namespace cv {
namespace {

constexpr size_t kMaxFidBytes = 40;
constexpr std::string_view kChatDevServer = "http://localhost:5174";

}  // namespace

bool is_valid_fid(std::string_view fid) {
  return fid.size() <= kMaxFidBytes && std::all_of(fid.begin(), fid.end(), [](char c) {
           return c == '-' || std::isxdigit(static_cast<unsigned char>(c));
         });
}

bool is_within_origin(std::string_view url, std::string_view origin) {
  // Every address starts with the empty string, so an empty origin is refused before the prefix
  // test.
  if (origin.empty() || !url.starts_with(origin)) return false;
  const std::string_view rest = url.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool should_navigate_chat(std::string_view web_url, const std::optional<std::string>& main_url,
                          const std::optional<std::string>& chat_url) {
  const bool main_on_service = main_url && is_within_origin(*main_url, web_url);
  const bool chat_on_service = chat_url && is_within_origin(*chat_url, web_url);
  return main_on_service && !chat_on_service;
}

std::string chat_page_url(std::string_view web_url, const ChatOpen& request) {
  std::string_view base = web_url;
  while (base.ends_with('/')) base.remove_suffix(1);
  // Any view but "friends", or none, opens the conversation. The id goes in unescaped, which
  // relies on the caller having checked it with is_valid_fid, as chat_open does.
  const std::string query = request.view == "friends" ? "?view=friends" : "?fid=" + request.fid;
  return std::string(base) + "/chat.html" + query;
}

std::string replace_location_script(std::string_view target) {
  return "location.replace(" + json_quoted(target) + ")";
}

bool allow_chat_navigation(std::string_view web_url, std::string_view url) {
  const std::string plain = "http://" + std::string(local_host);
  const std::string secure = "https://" + std::string(local_host);
  // The array holds views only, so plain and secure must be named strings that outlive it; views
  // of temporaries would dangle.
  const std::array<std::string_view, 4> origins{web_url, plain, secure, kChatDevServer};
  if (std::any_of(origins.begin(), origins.end(), [&](std::string_view o) { return is_within_origin(url, o); })) {
    return true;
  }
  return url.starts_with(std::string(local_scheme) + ":") || url.starts_with("about:");
}

}  // namespace cv
