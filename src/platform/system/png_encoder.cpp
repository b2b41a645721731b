#include "src/platform/system/png_encoder.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace cv {
namespace {

// What libpng's callbacks reach: the growing output and the first error's text.
struct Sink {
  std::vector<std::uint8_t>* out;
  char error[200] = "";
};

void append(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + length);
}

void on_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  std::strncpy(sink->error, message, sizeof sink->error - 1);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame: libpng leaves it by longjmp on errors.
bool write_png(const RgbaImage& image, Sink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, append, nullptr);
  // Level 1 and one cheap filter: a full screen encodes in tens of milliseconds, where the
  // library's defaults try every filter on every row at level 6.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  const std::size_t stride = std::size_t{image.width} * 4;
  for (std::uint32_t row = 0; row < image.height; ++row) {
    png_write_row(png, image.pixels.data() + row * stride);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

result<std::vector<std::uint8_t>> encode_png(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0) return fail("cannot encode an image without pixels as PNG");
  if (image.pixels.size() != std::size_t{image.width} * image.height * 4) {
    return fail("the image's pixels do not match its size");
  }
  std::vector<std::uint8_t> out;
  out.reserve(image.pixels.size() / 4);
  Sink sink{&out};
  if (!write_png(image, sink))
    return fail(std::string("PNG encoding failed: ") + (*sink.error ? sink.error : "out of memory"));
  return out;
}

}  // namespace cv
