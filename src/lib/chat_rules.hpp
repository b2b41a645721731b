#pragma once
// The chat window's decisions, apart from any window: which conversation ids are valid,
// whether opening a conversation reloads the window or tells its page, the page it loads,
// and where the window may navigate.
#include <optional>
#include <string>
#include <string_view>

#include "src/lib/command_args.hpp"

namespace cv {

// At most 40 bytes, each "-" or a hexadecimal digit; the empty id (no conversation) is valid.
bool is_valid_fid(std::string_view fid);

// True when `url` is `origin` itself or goes on with a path, query or fragment: an origin
// followed by more host or port characters is another origin.
bool is_within_origin(std::string_view url, std::string_view origin);

// The chat window moves to the service's own chat page once the main window shows the
// service and the chat window does not yet; otherwise the page switches conversations by
// event. Unreadable addresses are none.
bool should_navigate_chat(std::string_view web_url, const std::optional<std::string>& main_url,
                          const std::optional<std::string>& chat_url);

// The service's chat page opened on the request: the friends view, else the conversation.
std::string chat_page_url(std::string_view web_url, const ChatOpen& request);

// The script that replaces the chat page with `target`; the address travels as a JSON
// string, whatever characters the configured origin holds.
std::string replace_location_script(std::string_view target);

// The chat window's navigation filter: the service, the stored pages (in the scheme the
// shell serves them under, and in their plain and secure web forms), the chat page's
// development server, and "about:" pages.
bool allow_chat_navigation(std::string_view web_url, std::string_view url);

}  // namespace cv
