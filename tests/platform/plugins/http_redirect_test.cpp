/*
 * Computes the request that follows a redirect and checks its method, body, headers and timeout,
 * without any network. The first test covers what each status does to method and body, the second
 * when credentials may travel on.
 */
#include "src/platform/plugins/http_redirect.hpp"

#include <gtest/gtest.h>

namespace {

cv::HttpRequestSpec request(const char* method) {
  // Two of the four headers describe the body, in different letter case, so losing the body must
  // leave exactly two.
  return {
      "http://127.0.0.1:5173/a",
      method,
      {{"Content-Type", "image/png"}, {"content-language", "en"}, {"Authorization", "Bearer t"}, {"x-corvel-app", "1"}},
      "body",
      std::chrono::milliseconds(500)};
}

TEST(HttpRedirect, MethodAndBodyFollowTheRulesOfFetch) {
  struct Case {
    int status;
    const char* method;
    const char* next_method;
    bool keeps_body;
  } cases[] = {
      {301, "POST", "GET", false}, {302, "POST", "GET", false}, {303, "POST", "GET", false},
      {303, "PUT", "GET", false},  {303, "HEAD", "HEAD", true}, {307, "POST", "POST", true},
      {308, "POST", "POST", true}, {301, "PUT", "PUT", true},   {302, "DELETE", "DELETE", true},
  };
  for (const auto& c : cases) {
    const auto next = cv::redirected_request(request(c.method), c.status, "http://127.0.0.1:5173/b");
    const std::string at = std::to_string(c.status) + " " + c.method;
    EXPECT_EQ(next.method, c.next_method) << at;
    EXPECT_EQ(next.url, "http://127.0.0.1:5173/b") << at;
    EXPECT_EQ(next.body.has_value(), c.keeps_body) << at;
    EXPECT_EQ(next.headers.size(), c.keeps_body ? 4u : 2u) << at;
    EXPECT_EQ(next.connect_timeout, std::chrono::milliseconds(500)) << at;
  }
}

TEST(HttpRedirect, AuthorizationStaysWithItsOrigin) {
  const auto has_authorization = [](const cv::HttpRequestSpec& spec) {
    for (const auto& [name, value] : spec.headers) {
      if (name == "Authorization") return true;
    }
    return false;
  };
  // Scheme, host and port each count: every refused address differs from the first request in just
  // one of them, whereas a new path or query keeps the header.
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:5173/other?x=1", true},
      {"http://127.0.0.1:5174/a", false},
      {"https://127.0.0.1:5173/a", false},
      {"http://localhost:5173/a", false},
  };
  for (const auto& [url, kept] : cases) {
    EXPECT_EQ(has_authorization(cv::redirected_request(request("GET"), 307, url)), kept) << url;
  }
}

}  // namespace
