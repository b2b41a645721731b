#pragma once
// Redirects of the HTTP plug-in, followed by the client itself so that every address is
// checked before any connection to it: which answers redirect, and what the next request
// is, by the rules of a browser's fetch.
#include <string>

#include "src/platform/plugins/http_requests.hpp"

namespace cv {

// As many hops as a browser's fetch follows before it gives up.
inline constexpr int http_redirect_limit = 20;

// 301, 302, 303, 307 and 308; the answer still needs a Location to be followed.
bool is_redirect_status(int status);

// The request that follows `previous` after it got `status`, to `next_url`. A 303 (but
// for HEAD), and a POST after 301 or 302, turn into a GET without body or the headers
// describing the body; a hop to another origin drops Authorization.
HttpRequestSpec redirected_request(const HttpRequestSpec& previous, int status, std::string next_url);

}  // namespace cv
