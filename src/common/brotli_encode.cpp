/*
 * Compresses a whole buffer in one call: room for the worst case is allocated first, then the
 * string is cut to what was written.
 */
#include "src/common/brotli_encode.hpp"

#include <brotli/encode.h>

namespace cv {

cv::result<std::string> brotli_encode(std::string_view data, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) return cv::fail("brotli: input too large");
  std::string out(size, '\0');
  // size goes in as the capacity of out and comes back as the number of bytes written, which the
  // resize relies on.
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    return cv::fail("brotli: compression failed");
  }
  out.resize(size);
  return out;
}

}  // namespace cv
