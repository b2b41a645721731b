// State-changing routes over real HTTP: a JSON body is required and a foreign Origin refused;
// the service's own pages, the shell's stored pages and clients sending no Origin pass.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "running_app.hpp"

namespace cv::service {
namespace {

using testing::RunningApp;

TEST(CrossSiteWrites, NeedAJsonBodyAndNoForeignOrigin) {
  RunningApp app(testing::api_only());
  // The port is known only once the app runs, and it is part of the origin: the same host on port
  // + 1 counts as foreign below.
  const std::string own = "http://127.0.0.1:" + std::to_string(app.port());
  // The media type is matched without regard to case or parameters, but as a whole, so
  // application/jsonp fails. The row that breaks both rules expects 403, which puts the origin
  // check ahead of the body check. Browsers send the literal null for opaque origins, and it is
  // refused like a foreign one.
  const struct {
    std::string content_type;
    std::string origin;  // empty: none sent
    int status;
    std::string code;
  } cases[] = {
      {"application/json", "", 200, ""},
      {"Application/JSON; charset=utf-8", "", 200, ""},
      {"application/json", own, 200, ""},
      {"application/json", "app://localhost", 200, ""},
      {"text/plain", "", 415, "UNSUPPORTED_MEDIA_TYPE"},
      {"application/x-www-form-urlencoded", "", 415, "UNSUPPORTED_MEDIA_TYPE"},
      {"text/plain; charset=utf-8", "", 415, "UNSUPPORTED_MEDIA_TYPE"},
      {"application/jsonp", "", 415, "UNSUPPORTED_MEDIA_TYPE"},
      {"application/json", "http://evil.example", 403, "FORBIDDEN"},
      {"application/json", "http://127.0.0.1:" + std::to_string(app.port() + 1), 403, "FORBIDDEN"},
      {"application/json", "null", 403, "FORBIDDEN"},
      {"text/plain", "http://evil.example", 403, "FORBIDDEN"},
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    // An empty Origin header is not the same as none, so it is left out altogether.
    if (!c.origin.empty()) headers.emplace("Origin", c.origin);
    // No session is sent and logout still answers 200, so the status hangs on the two headers
    // alone.
    auto res = app.client().Post("/api/auth/logout", headers, "{}", c.content_type);
    ASSERT_TRUE(res) << c.content_type << " " << c.origin;
    EXPECT_EQ(res->status, c.status) << c.content_type << " " << c.origin << ": " << res->body;
    if (!c.code.empty()) {
      EXPECT_EQ(nlohmann::json::parse(res->body)["code"], c.code) << c.content_type;
    }
  }
  auto read = app.client().Get("/api/health", httplib::Headers{{"Origin", "http://evil.example"}});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200) << "reads are not writes";
}

}  // namespace
}  // namespace cv::service
