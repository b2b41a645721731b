/*
 * Chooses a content coding from the client's Accept-Encoding header, judges whether an answer is
 * worth packing, and does the packing with zlib or brotli. The choice, the judgement and the
 * packing are independent functions without shared state, so a caller combines them in the order
 * it needs. Failures of the encoders come back as results for the caller to handle.
 */
#include "service/core/compression.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "src/common/brotli_encode.hpp"

namespace cv::service {
namespace {

// Below this a compressed answer saves less than the work and the headers cost.
constexpr std::size_t size_floor = 1024;
// Brotli's middle setting compresses JSON better than gzip's best, in a few milliseconds
// per hundred kilobytes; a kept answer is worth brotli's high settings once.
constexpr int brotli_quality = 5;
constexpr int kept_brotli_quality = 9;
constexpr int gzip_level = 6;
constexpr int kept_gzip_level = 9;

constexpr std::array<std::string_view, 6> compressible_types{
    "application/json", "application/manifest+json", "application/javascript",
    "application/xml",  "application/wasm",          "image/svg+xml",
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The weight of one Accept-Encoding entry ("gzip;q=0.5"); a weight that does not read as a
// number counts as a refusal.
double weight_of(std::string_view params) {
  // The text starts at the entry's semicolon: for ";q=0.5" the first pass yields an empty
  // parameter and is skipped, and the second reads 0.5. An entry without parameters never enters
  // the loop and weighs 1.
  while (!params.empty()) {
    // Clamping to the size turns npos into "the rest of the text" and keeps the later +1 from
    // wrapping around.
    std::size_t semicolon = std::min(params.find(';'), params.size());
    std::string_view param = trimmed(params.substr(0, semicolon));
    params.remove_prefix(std::min(semicolon + 1, params.size()));
    if (param.size() < 2 || std::tolower(static_cast<unsigned char>(param[0])) != 'q' || param[1] != '=') continue;
    std::string_view value = trimmed(param.substr(2));
    double q = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), q);
    // The number must use up the whole value, so "q=0.5x" counts as 0, while "q=2" is clamped to
    // 1.
    return ec == std::errc{} && end == value.data() + value.size() ? std::clamp(q, 0.0, 1.0) : 0.0;
  }
  return 1.0;
}

cv::result<std::string> gzip(std::string_view data, int level) {
  z_stream stream{};
  // 16 over the window bits asks zlib for the gzip wrapper.
  if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return cv::fail("gzip: cannot start");
  }
  // deflateBound gives the largest size the output can reach, so a single deflate call with
  // Z_FINISH has room to complete.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  // zlib's input pointer is not const by default, but deflate only reads from it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int done = deflate(&stream, Z_FINISH);
  // Shrinks the buffer from the bound to the bytes actually written.
  out.resize(stream.total_out);
  // Comes before the result check so that zlib's state is released on failure as well.
  deflateEnd(&stream);
  if (done != Z_STREAM_END) return cv::fail("gzip: " + std::to_string(done));
  return out;
}

}  // namespace

Coding preferred_coding(std::string_view accept_encoding) {
  // Optional, because a coding that was not named must stay distinct from one refused with q=0:
  // only the former falls back to "*".
  std::optional<double> brotli_weight, gzip_weight, any_weight;
  while (!accept_encoding.empty()) {
    std::size_t comma = std::min(accept_encoding.find(','), accept_encoding.size());
    std::string_view entry = accept_encoding.substr(0, comma);
    accept_encoding.remove_prefix(std::min(comma + 1, accept_encoding.size()));
    std::size_t semicolon = std::min(entry.find(';'), entry.size());
    std::string name = lower(trimmed(entry.substr(0, semicolon)));
    double weight = weight_of(entry.substr(semicolon));
    if (name == "br") brotli_weight = weight;
    if (name == "gzip" || name == "x-gzip") gzip_weight = weight;
    if (name == "*") any_weight = weight;
  }
  // For "*;q=0.5, gzip;q=0" brotli takes 0.5 from the wildcard and gzip keeps its 0, so brotli is
  // chosen. A coding covered by neither gets 0, which makes an empty header mean identity.
  double br = brotli_weight.value_or(any_weight.value_or(0));
  double gz = gzip_weight.value_or(any_weight.value_or(0));
  if (br <= 0 && gz <= 0) return Coding::identity;
  // "gzip;q=0.8, br;q=0.5" gives gzip; equal weights give brotli.
  return br >= gz ? Coding::brotli : Coding::gzip;
}

bool worth_compressing(std::string_view content_type, std::size_t size) {
  if (size < size_floor) return false;
  // Drops parameters and case before comparing, so "Text/HTML; charset=utf-8" is tested as
  // "text/html".
  std::string type = lower(trimmed(content_type.substr(0, content_type.find(';'))));
  // Has to precede the "text/" prefix test, which would accept event streams.
  if (type == "text/event-stream") return false;
  return type.starts_with("text/") ||
         std::find(compressible_types.begin(), compressible_types.end(), type) != compressible_types.end();
}

cv::result<std::string> compress(std::string_view data, Coding coding, Effort effort) {
  bool kept = effort == Effort::kept;
  switch (coding) {
    case Coding::gzip:
      return gzip(data, kept ? kept_gzip_level : gzip_level);
    case Coding::brotli:
      return brotli_encode(data, kept ? kept_brotli_quality : brotli_quality);
    // Leaves the switch and returns a plain copy of the data, so the caller owns the result
    // whichever coding it asked for.
    case Coding::identity:
      break;
  }
  return std::string(data);
}

std::string_view coding_name(Coding coding) {
  switch (coding) {
    case Coding::gzip:
      return "gzip";
    case Coding::brotli:
      return "br";
    case Coding::identity:
      break;
  }
  return {};
}

}  // namespace cv::service
