/*
 * Builds the JSON arguments of a page's fetch call and checks what decoding makes of them. Each
 * case starts from one valid request and changes a single part, so a refusal can be put down to
 * that part. Accepted requests are compared field by field; refused ones by their exact error
 * text, which names the argument at fault. Header rules get a test of their own, with near misses
 * that must still pass.
 */
#include "src/platform/plugins/http_args.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "src/platform/handles.hpp"

namespace {

using nlohmann::json;

// Gives a complete, valid request with the given top-level keys replaced. The null body and
// timeout stand for values the page left out, which decode to no value at all.
json request(const json& changes = json::object()) {
  json args = {{"url", "http://127.0.0.1:5173/api/x"},
               {"method", "GET"},
               {"headers", json::array()},
               {"body", nullptr},
               {"connectTimeout", nullptr}};
  // The merge is shallow: a changed headers list replaces the old one instead of being added to
  // it.
  args.update(changes);
  return args;
}

// [[name, value], ...] as the page sends it (a plain initializer would read as an object).
json pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
  json out = json::array();
  // The explicit json::array keeps a pair of strings a two-element list; braces alone leave the
  // choice between list and object to the library.
  for (const auto& [name, value] : list) out.push_back(json::array({name, value}));
  return out;
}

TEST(HttpFetchArgs, DecodesThePagesRequest) {
  // The request is a named variable because decoding takes its address. The body "e30=" is base64
  // for the two characters {}, checked below.
  const json sent = request({{"method", "POST"},
                             {"headers", pairs({{"content-type", "application/json"}, {"x-corvel-app", "1"}})},
                             {"body", "e30="},
                             {"connectTimeout", 1500}});
  const auto spec = cv::decode_fetch_args(&sent);
  ASSERT_TRUE(spec.ok()) << spec.error();
  EXPECT_EQ(spec->url, "http://127.0.0.1:5173/api/x");
  EXPECT_EQ(spec->method, "POST");
  const cv::HttpHeaders headers{{"content-type", "application/json"}, {"x-corvel-app", "1"}};
  EXPECT_EQ(spec->headers, headers);
  EXPECT_EQ(spec->body, "{}");
  EXPECT_EQ(spec->connect_timeout, std::chrono::milliseconds(1500));

  // A body holding each byte value from 0 to 255 shows that decoding keeps zero bytes and bytes
  // that are not valid UTF-8. A decoder that stopped at the first zero would give an empty body.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  const cv::gchar_ptr encoded(g_base64_encode(reinterpret_cast<const guchar*>(every_byte.data()), every_byte.size()));
  const json binary_request = request({{"method", "PUT"}, {"body", encoded.get()}});
  const auto binary = cv::decode_fetch_args(&binary_request);
  ASSERT_TRUE(binary.ok()) << binary.error();
  EXPECT_EQ(binary->body, every_byte);
  // Empty text is a body of zero bytes, which must stay distinct from the null body checked next.
  const json empty_request = request({{"body", ""}});
  EXPECT_EQ(cv::decode_fetch_args(&empty_request)->body, "");

  const json bare_request = request();
  const auto bare = cv::decode_fetch_args(&bare_request);
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare->body, std::nullopt);
  EXPECT_EQ(bare->connect_timeout, std::nullopt);
}

// One refused request: what names the case in failure messages, and error is the full text
// expected.
struct Refusal {
  const char* what;
  json args;
  const char* error;
};

TEST(HttpFetchArgs, RefusesWhatCouldBreakTheRequest) {
  // Bad input is quoted in the error in escaped form, so line ends show as \r\n and the lone byte
  // 0xC3 as the replacement character EF BF BD. Base64 must be strict: "hello" has five
  // characters, not a multiple of four, "e3\n0=" holds a line end that a lenient decoder would
  // skip, and "e3=0" has padding before its end. The timeout 4294967296 is 2^32, one more than an
  // unsigned 32-bit count can hold.
  const Refusal cases[] = {
      {"not an object", json::array(), "invalid args for command `http.fetch`: expected a JSON object"},
      {"no url",
       [] {
         auto a = request();
         a.erase("url");
         return a;
       }(),
       "command http.fetch missing required key url"},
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
      {"body not text", request({{"body", {{"a", 1}}}}),
       "invalid args `body` for command `http.fetch`: expected base64 text or null"},
      {"body not base64", request({{"body", "hello"}}),
       "invalid args `body` for command `http.fetch`: expected base64 text or null"},
      {"body with stray bytes", request({{"body", "e3\n0="}}),
       "invalid args `body` for command `http.fetch`: expected base64 text or null"},
      {"body padded inside", request({{"body", "e3=0"}}),
       "invalid args `body` for command `http.fetch`: expected base64 text or null"},
      {"tunnel method", request({{"method", "connect"}}),
       "invalid args `method` for command `http.fetch`: method connect may not be used by a page"},
      {"echo method", request({{"method", "TRACE"}}),
       "invalid args `method` for command `http.fetch`: method TRACE may not be used by a page"},
      {"negative timeout", request({{"connectTimeout", -1}}),
       "invalid args `connectTimeout` for command `http.fetch`: expected a number of milliseconds or null"},
      {"fractional timeout", request({{"connectTimeout", 1.5}}),
       "invalid args `connectTimeout` for command `http.fetch`: expected a number of milliseconds or null"},
      {"timeout beyond the timer's range", request({{"connectTimeout", 4294967296LL}}),
       "invalid args `connectTimeout` for command `http.fetch`: expected a number of milliseconds or null"},
  };
  for (const auto& c : cases) {
    const auto spec = cv::decode_fetch_args(&c.args);
    // Stops at the first request that gets through, since a decoded request has no error text to
    // compare.
    ASSERT_FALSE(spec.ok()) << c.what;
    EXPECT_EQ(spec.error(), c.error) << c.what;
  }
}

TEST(HttpFetchArgs, RefusesTheHeadersABrowserWouldNotLetAPageSet) {
  // The mixed spellings show that case makes no difference. The method override headers at the end
  // are refused for their value: a list with TRACE in it, a lower-case track after a space, and
  // CONNECT.
  const std::pair<const char*, const char*> forbidden[] = {
      {"Host", "evil.example"},
      {"content-length", "0"},
      {"Transfer-Encoding", "chunked"},
      {"CONNECTION", "close"},
      {"Cookie", "sid=stolen"},
      {"Cookie2", "x"},
      {"Origin", "https://evil.example"},
      {"Referer", "x"},
      {"Accept-Encoding", "br"},
      {"Expect", "100-continue"},
      {"Keep-Alive", "1"},
      {"TE", "trailers"},
      {"Trailer", "x"},
      {"Upgrade", "websocket"},
      {"Via", "x"},
      {"Date", "x"},
      {"DNT", "1"},
      {"Set-Cookie", "a=b"},
      {"Accept-Charset", "x"},
      {"Access-Control-Request-Method", "PUT"},
      {"Access-Control-Request-Headers", "x"},
      {"Proxy-Authorization", "Basic eA=="},
      {"proxy-anything", "x"},
      {"Sec-Fetch-Site", "same-origin"},
      {"X-HTTP-Method-Override", "PUT, TRACE"},
      {"x-http-method", " track"},
      {"X-Method-Override", "CONNECT"},
  };
  for (const auto& [name, value] : forbidden) {
    const json sent = request({{"headers", pairs({{name, value}})}});
    const auto spec = cv::decode_fetch_args(&sent);
    ASSERT_FALSE(spec.ok()) << name;
    // The error repeats the name as the page spelled it, so CONNECTION is not lowered.
    EXPECT_EQ(spec.error(), std::string("invalid args `headers` for command `http.fetch`: header ") + name +
                                " may not be set by a page");
  }
  // Near misses that must pass: Hostname only begins like Host, X-Sec-Token has sec- in its
  // middle, and an override to PATCH names a method a page may use.
  const json allowed = request({{"headers", pairs({{"Authorization", "Bearer x"},
                                                   {"Content-Type", "image/png"},
                                                   {"X-HTTP-Method-Override", "PATCH"},
                                                   {"Hostname", "x"},
                                                   {"X-Sec-Token", "x"}})}});
  const auto spec = cv::decode_fetch_args(&allowed);
  EXPECT_TRUE(spec.ok()) << spec.error();
}

}  // namespace
