/*
 * Checks the asset table in two settings: small tables compressed inside the test, and the one
 * built into the program. BuiltTable runs the packer's compressor over three files and wraps the
 * streams in an AssetTable, so the lookups have real Brotli data to decompress. The last test
 * instead reads embedded_assets() and compares the boot page's stored hash with one computed from
 * its markup.
 */
#include "tools/asset_packer_core.hpp"

#include <gtest/gtest.h>

#include <array>

#include "config/embedded_assets.hpp"
#include "src/common/script_hashes.hpp"

namespace cv {
namespace {

// A table laid out as the generated source lays it out, from streams the packer made.
struct BuiltTable {
  // The entries in files point into these strings, so the strings must outlive the table's use,
  // and a changed stream needs its entry rebuilt.
  std::array<std::string, 3> streams;
  std::array<StoredAsset, 3> files;
  std::array<std::string_view, 1> script_hashes{"'sha256-module='"};
  std::array<std::string_view, 1> boot_hashes{"'sha256-inline='"};
  std::array<PageInlineHashes, 1> inline_hashes{{{"/boot.html", boot_hashes}}};
  AssetTable table;

  explicit BuiltTable(const std::array<std::pair<std::string, std::string>, 3>& content) {
    for (size_t i = 0; i < content.size(); ++i) {
      streams[i] = packer::brotli_compress(content[i].second);
      files[i] = {content[i].first, {reinterpret_cast<const std::uint8_t*>(streams[i].data()), streams[i].size()}};
    }
    table = AssetTable{files, script_hashes, inline_hashes};
  }
};

TEST(AssetTable, RoundTripsEveryFileByteForByte) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // 7919 leaves 138 modulo 251, so the bytes run 0, 138, 25 and pass through all 251 values, zero
  // included, before repeating.
  for (int i = 0; i < 20000; ++i) png += static_cast<char>((i * 7919) % 251);
  const BuiltTable built({{{"/a.png", png}, {"/boot.html", std::string(100000, 'x')}, {"/empty.txt", ""}}});
  EXPECT_EQ(built.table.get("/a.png"), png);
  EXPECT_EQ(built.table.get("/boot.html"), std::string(100000, 'x'));
  EXPECT_EQ(built.table.get("/empty.txt"), "");
  EXPECT_EQ(built.table.get("/missing"), std::nullopt);
  EXPECT_FALSE(built.table.contains("/A.png"));
}

TEST(AssetTable, CorruptStreamReadsAsMissing) {
  BuiltTable built({{{"/a.js", "let a = 1;"}, {"/b.js", "let b = 2;"}, {"/c.js", "let c = 3;"}}});
  built.streams[1].resize(built.streams[1].size() / 2);
  // The entry still holds the old length, so it is rebuilt to cover just the remaining half.
  built.files[1].brotli = {reinterpret_cast<const std::uint8_t*>(built.streams[1].data()), built.streams[1].size()};
  EXPECT_EQ(built.table.get("/b.js"), std::nullopt);
  EXPECT_EQ(built.table.get("/c.js"), "let c = 3;");
}

TEST(AssetTable, PageHashesAreModulesThenThePagesOwn) {
  const BuiltTable built({{{"/a", "1"}, {"/boot.html", "2"}, {"/c", "3"}}});
  EXPECT_EQ(built.table.page_script_hashes("/boot.html"),
            (std::vector<std::string_view>{"'sha256-module='", "'sha256-inline='"}));
  // A page without an inline entry still gets the module hashes.
  EXPECT_EQ(built.table.page_script_hashes("/index.html"), (std::vector<std::string_view>{"'sha256-module='"}));
}

TEST(EmbeddedAssets, HoldTheFourPagesAndTheBootPageInlineHash) {
  const auto& table = embedded_assets();
  for (auto page : {"/index.html", "/boot.html", "/chat.html", "/notif.html", "/build-stamp.json"}) {
    EXPECT_TRUE(table.contains(page)) << page;
  }
  const auto boot = table.get("/boot.html");
  ASSERT_TRUE(boot);
  const auto scripts = inline_scripts(*boot);
  ASSERT_EQ(scripts.size(), 1u);
  const auto hashes = table.page_script_hashes("/boot.html");
  // A page's own hashes follow the module hashes, so the single inline script's hash is the last
  // one.
  EXPECT_EQ(hashes.back(), sha256_source(scripts.front()));
  EXPECT_EQ(hashes.size(), table.script_hashes.size() + 1);
  for (auto page : {"/boot.html", "/chat.html", "/notif.html"}) {
    EXPECT_NE(table.get(page)->find("nonce=\"__CV_STYLE_NONCE__\""), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace cv
