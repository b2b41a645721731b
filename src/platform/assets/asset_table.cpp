/*
 * Looks up files and script hashes in a table sorted in advance, and unpacks a file's brotli
 * stream when it is read. get finds the entry by binary search and passes its bytes to decompress;
 * contains does the same search without decompressing.
 */
#include "src/platform/assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

#include "src/platform/handles.hpp"

namespace cv {
namespace {

constexpr size_t kChunk = 4096;

// The range must be sorted in string_view's own order, or existing keys can be missed. The final
// comparison is needed because lower_bound gives the next larger item when the key is absent.
template <class Range, class Key>
auto find_by_key(const Range& range, std::string_view key, Key key_of) {
  auto it = std::lower_bound(range.begin(), range.end(), key,
                             [&](const auto& item, std::string_view k) { return key_of(item) < k; });
  return (it != range.end() && key_of(*it) == key) ? it : range.end();
}

// Feeds the stream in chunks through a fixed output window, as a streaming reader would.
std::optional<std::string> decompress(std::span<const std::uint8_t> stream) {
  handle<BrotliDecoderState*, BrotliDecoderDestroyInstance> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return std::nullopt;
  std::string out;
  out.reserve(stream.size());
  uint8_t window[kChunk];
  size_t offset = 0;
  BrotliDecoderResult status = BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT;
  while (status != BROTLI_DECODER_RESULT_SUCCESS) {
    if (status == BROTLI_DECODER_RESULT_ERROR) return std::nullopt;
    // The decoder wants more but the stream is used up: it is truncated or empty, and partial
    // output is dropped.
    if (status == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT && offset == stream.size()) return std::nullopt;
    const size_t chunk = std::min(kChunk, stream.size() - offset);
    size_t available_in = chunk;
    const uint8_t* next_in = stream.data() + offset;
    // The window holds 4096 bytes, so one chunk of input may need several passes; each appends
    // only what the decoder wrote.
    do {
      size_t available_out = kChunk;
      uint8_t* next_out = window;
      status = BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
      out.append(reinterpret_cast<const char*>(window), kChunk - available_out);
    } while (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // Advances by the bytes really consumed, so any left over are offered again.
    offset += chunk - available_in;
  }
  return out;
}

}  // namespace

bool AssetTable::contains(std::string_view key) const {
  return find_by_key(files, key, [](const StoredAsset& a) { return a.key; }) != files.end();
}

std::optional<std::string> AssetTable::get(std::string_view key) const {
  const auto it = find_by_key(files, key, [](const StoredAsset& a) { return a.key; });
  if (it == files.end()) return std::nullopt;
  return decompress(it->brotli);
}

std::vector<std::string_view> AssetTable::page_script_hashes(std::string_view page) const {
  // The result holds views, not copies, so the table's strings must outlive it.
  std::vector<std::string_view> hashes(script_hashes.begin(), script_hashes.end());
  const auto it = find_by_key(inline_hashes, page, [](const PageInlineHashes& p) { return p.page; });
  if (it != inline_hashes.end()) hashes.insert(hashes.end(), it->hashes.begin(), it->hashes.end());
  return hashes;
}

}  // namespace cv
