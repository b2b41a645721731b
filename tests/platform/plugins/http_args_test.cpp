#include "src/platform/plugins/http_args.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

json request(const json& changes = json::object()) {
  json args = {{"url", "http://127.0.0.1:5173/api/x"}, {"method", "GET"}, {"headers", json::array()},
               {"body", nullptr}, {"connectTimeout", nullptr}};
  args.update(changes);
  return args;
}

// [[name, value], ...] as the page sends it (a plain initializer would read as an object).
json pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
  json out = json::array();
  for (const auto& [name, value] : list) out.push_back(json::array({name, value}));
  return out;
}

TEST(HttpFetchArgs, DecodesThePagesRequest) {
  const json sent = request({{"method", "POST"},
                             {"headers", pairs({{"content-type", "application/json"}, {"x-corvel-app", "1"}})},
                             {"body", "{}"},
                             {"connectTimeout", 1500}});
  const auto spec = cv::decode_fetch_args(&sent);
  ASSERT_TRUE(spec.ok()) << spec.error();
  EXPECT_EQ(spec->url, "http://127.0.0.1:5173/api/x");
  EXPECT_EQ(spec->method, "POST");
  const cv::HttpHeaders headers{{"content-type", "application/json"}, {"x-corvel-app", "1"}};
  EXPECT_EQ(spec->headers, headers);
  EXPECT_EQ(spec->body, "{}");
  EXPECT_EQ(spec->connect_timeout, std::chrono::milliseconds(1500));

  const json bare_request = request();
  const auto bare = cv::decode_fetch_args(&bare_request);
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare->body, std::nullopt);
  EXPECT_EQ(bare->connect_timeout, std::nullopt);
}

struct Refusal {
  const char* what;
  json args;
  const char* error;
};

TEST(HttpFetchArgs, RefusesWhatCouldBreakTheRequest) {
  const Refusal cases[] = {
      {"not an object", json::array(), "invalid args for command `http.fetch`: expected a JSON object"},
      {"no url", [] { auto a = request(); a.erase("url"); return a; }(), "command http.fetch missing required key url"},
      {"url not text", request({{"url", 5}}), "invalid args `url` for command `http.fetch`: expected a string"},
      {"request line injected", request({{"method", "GET / HTTP/1.1\r\nX-Evil: 1\r\n"}}),
       "invalid args `method` for command `http.fetch`: bad method \"GET / HTTP/1.1\\r\\nX-Evil: 1\\r\\n\""},
      {"method not UTF-8", request({{"method", "G\xC3T"}}),
       "invalid args `method` for command `http.fetch`: bad method \"G\xEF\xBF\xBDT\""},
      {"empty method", request({{"method", ""}}), "invalid args `method` for command `http.fetch`: bad method \"\""},
      {"header name with space", request({{"headers", pairs({{"x y", "1"}})}}),
       "invalid args `headers` for command `http.fetch`: bad header name \"x y\""},
      {"header value with line end", request({{"headers", pairs({{"x-a", "1\r\nSet-Cookie: a=b"}})}}),
       "invalid args `headers` for command `http.fetch`: bad value of header x-a"},
      {"header not a pair", request({{"headers", json::array({json::array({"x-a"})})}}),
       "invalid args `headers` for command `http.fetch`: expected a list of [name, value] pairs"},
      {"headers as object", request({{"headers", json::object({{"x-a", "1"}})}}),
       "invalid args `headers` for command `http.fetch`: expected a list of [name, value] pairs"},
      {"body not text", request({{"body", {{"a", 1}}}}), "invalid args `body` for command `http.fetch`: expected a string or null"},
      {"negative timeout", request({{"connectTimeout", -1}}),
       "invalid args `connectTimeout` for command `http.fetch`: expected a number of milliseconds or null"},
      {"fractional timeout", request({{"connectTimeout", 1.5}}),
       "invalid args `connectTimeout` for command `http.fetch`: expected a number of milliseconds or null"},
      {"timeout beyond the timer's range", request({{"connectTimeout", 4294967296LL}}),
       "invalid args `connectTimeout` for command `http.fetch`: expected a number of milliseconds or null"},
  };
  for (const auto& c : cases) {
    const auto spec = cv::decode_fetch_args(&c.args);
    ASSERT_FALSE(spec.ok()) << c.what;
    EXPECT_EQ(spec.error(), c.error) << c.what;
  }
}

}  // namespace
