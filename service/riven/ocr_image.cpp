#include "service/riven/ocr_image.hpp"

#include <leptonica/allheaders.h>

#include <mutex>

#include "service/riven/errors.hpp"

namespace cv::service::riven {
namespace {

// Leptonica writes every failure to stderr; a body that is not an image is an answer here, not
// something for the log.
void quiet_library() {
  static std::once_flag once;
  std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

const l_uint8* bytes_of(std::string_view bytes) {
  return reinterpret_cast<const l_uint8*>(bytes.data());
}

}  // namespace

Verdict image_refusal(std::string_view bytes) {
  quiet_library();
  l_int32 format = 0, width = 0, height = 0, bits = 0, samples = 0, colormapped = 0;
  if (bytes.empty() ||
      pixReadHeaderMem(bytes_of(bytes), bytes.size(), &format, &width, &height, &bits, &samples, &colormapped) != 0 ||
      width <= 0 || height <= 0) {
    return not_an_image();
  }
  if (static_cast<std::int64_t>(width) * height > max_image_pixels) {
    return Refusal{413, std::string(errors::ocr_image_too_large), "图片尺寸过大"};
  }
  return std::nullopt;
}

Refusal not_an_image() {
  return {400, std::string(errors::ocr_not_image), "无法识别的图片格式"};
}

void PixRelease::operator()(Pix* pix) const {
  pixDestroy(&pix);
}

PixHandle decode_image(std::string_view bytes) {
  quiet_library();
  return PixHandle(pixReadMem(bytes_of(bytes), bytes.size()));
}

}  // namespace cv::service::riven
