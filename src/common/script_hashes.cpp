/*
 * Finds a page's inline scripts by text search and formats SHA-256 digests as policy sources.
 * Passing a text from inline_scripts to sha256_source gives the source that admits it, so the text
 * must stay byte for byte as the page has it.
 */
#include "src/common/script_hashes.hpp"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace cv {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool has_src_attribute(std::string_view tag) {
  const std::string t = lower(tag);
  // Only a whole attribute name counts, with whitespace before it and an equals sign after it,
  // spaces between allowed: "data-src=" fails the first test and "srcset=" the second.
  for (size_t at = t.find("src"); at != std::string::npos; at = t.find("src", at + 3)) {
    const bool starts_word = at > 0 && std::isspace(static_cast<unsigned char>(t[at - 1]));
    size_t next = at + 3;
    while (next < t.size() && std::isspace(static_cast<unsigned char>(t[next]))) ++next;
    if (starts_word && next < t.size() && t[next] == '=') return true;
  }
  return false;
}

}  // namespace

std::string sha256_source(std::string_view data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  // The encoded length includes the terminating zero, so b64 can be read as a C string below.
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64) + "'";
}

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> scripts;
  // Lowering byte by byte keeps the length, so positions found in text also hold in html, from
  // which the scripts are cut with their case intact.
  const std::string text = lower(html);
  size_t pos = 0;
  while ((pos = text.find("<script", pos)) != std::string::npos) {
    const size_t tag_end = text.find('>', pos);
    // An unfinished tag or element ends the search, and the scripts found before it are still
    // returned.
    if (tag_end == std::string::npos) break;
    const size_t close = text.find("</script", tag_end);
    if (close == std::string::npos) break;
    if (!has_src_attribute(html.substr(pos, tag_end - pos))) {
      scripts.emplace_back(html.substr(tag_end + 1, close - tag_end - 1));
    }
    // Going on from the closing tag keeps a "<script" inside a script's own text from being taken
    // for another element.
    pos = close;
  }
  return scripts;
}

}  // namespace cv
