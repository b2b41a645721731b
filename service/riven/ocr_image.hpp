#pragma once
// The image a page sends, read with leptonica: PNG from the snip, or whatever image a user
// pasted or dropped (JPEG, WebP, BMP, GIF, TIFF ...), told apart by its bytes alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "service/core/reply.hpp"

struct Pix;

namespace cv::service::riven {

// A full-screen screenshot of a large monitor, as PNG, fits with room to spare.
constexpr std::size_t max_image_bytes = 8 * 1024 * 1024;
// Past this a small file could still unpack into hundreds of megabytes; a 5K screen is under it.
constexpr std::int64_t max_image_pixels = 16 * 1024 * 1024;

// Judged from the image's header, without unpacking it: 400 RIVEN_OCR_NOT_IMAGE when the
// bytes are no image format that can be read, 413 RIVEN_OCR_IMAGE_TOO_LARGE past
// `max_image_pixels`.
Verdict image_refusal(std::string_view bytes);
// 400 RIVEN_OCR_NOT_IMAGE, also for an image that breaks off past its header.
Refusal not_an_image();

struct PixRelease {
  void operator()(Pix* pix) const;
};
using PixHandle = std::unique_ptr<Pix, PixRelease>;

// The unpacked image; empty when the bytes break off or are damaged past the header.
PixHandle decode_image(std::string_view bytes);

}  // namespace cv::service::riven
