#pragma once
// The web application stored in the executable: brotli streams keyed by path, plus the
// script hashes that go into a served page's content security policy.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

struct StoredAsset {
  std::string_view key;  // path from the web root, beginning with "/"
  std::span<const std::uint8_t> brotli;
};

struct PageInlineHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

struct AssetTable {
  std::span<const StoredAsset> files;               // sorted by key
  std::span<const std::string_view> script_hashes;  // one per script module, "'sha256-…'"
  std::span<const PageInlineHashes> inline_hashes;  // sorted by page

  bool contains(std::string_view key) const;
  // Decompresses the file afresh; none for a missing key or a corrupt stream.
  std::optional<std::string> get(std::string_view key) const;
  // The module hashes followed by the page's own inline-script hashes.
  std::vector<std::string_view> page_script_hashes(std::string_view page) const;
};

// Scripts that every web view gets at document start: the page-facing API (in the page's
// world, in order) and the bridge that runs in the isolated world.
struct PageApiScripts {
  std::span<const std::string_view> page_world;
  std::string_view bridge;
};

}  // namespace cv
