/*
 * Runs a table of names through two lookups, one giving the bare media type and one the
 * Content-Type value, and checks both answers for each row.
 */
#include "src/common/media_types.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

TEST(MediaTypes, ByTheLastSegmentsExtensionInAnyCase) {
  // Rows that need care: "x.js.map" goes by its last extension and so is JSON, the dot in
  // "/static.d/LICENSE" belongs to a directory and must not count, and ".htmlx" must not pass for
  // ".html".
  const struct {
    std::string_view name, type, content_type;
  } cases[] = {
      {"/index.html", "text/html", "text/html; charset=utf-8"},
      {"/static/main-abc.js", "text/javascript", "text/javascript; charset=utf-8"},
      {"a.CSS", "text/css", "text/css; charset=utf-8"},
      {"/build-stamp.json", "application/json", "application/json"},
      {"x.js.map", "application/json", "application/json"},
      {"/static/relic.webp", "image/webp", "image/webp"},
      {"/static/font.WOFF2", "font/woff2", "font/woff2"},
      {"/static/ocr.wasm", "application/wasm", "application/wasm"},
      {"i.svg", "image/svg+xml", "image/svg+xml"},
      {"favicon.ico", "image/x-icon", "image/x-icon"},
      {"LICENSE", "application/octet-stream", "application/octet-stream"},
      {"/static.d/LICENSE", "application/octet-stream", "application/octet-stream"},
      {"/a.htmlx", "application/octet-stream", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(media_type_for_name(c.name), c.type) << c.name;
    EXPECT_EQ(content_type_for_name(c.name), c.content_type) << c.name;
  }
}

}  // namespace
}  // namespace cv
