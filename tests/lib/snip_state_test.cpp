// The snip's answers without a display: clamping and cropping of a submit into a real PNG,
// the one-time image, overlapping snips and the time limit.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <optional>

#include "src/lib/snip_state.hpp"
#include "src/platform/handles.hpp"

namespace cv {
namespace {

using namespace std::chrono_literals;

// Every pixel different from its neighbours, so a crop from the wrong place shows.
RgbaImage pattern(std::uint32_t width, std::uint32_t height) {
  RgbaImage image{width, height, {}};
  image.pixels.reserve(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      image.pixels.insert(image.pixels.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x >> 8 | y >> 4), 255});
    }
  }
  return image;
}

// Decoded by another library than the one that encoded it.
RgbaImage decode_png(const SnipBytes& png) {
  gobject_ptr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  EXPECT_TRUE(gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr));
  EXPECT_TRUE(gdk_pixbuf_loader_close(loader.get(), nullptr));
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  EXPECT_EQ(gdk_pixbuf_get_n_channels(pixbuf), 4);
  RgbaImage image{std::uint32_t(gdk_pixbuf_get_width(pixbuf)), std::uint32_t(gdk_pixbuf_get_height(pixbuf)), {}};
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const guchar* row = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf);
    image.pixels.insert(image.pixels.end(), row, row + image.width * 4);
  }
  return image;
}

bool answered(std::future<SnipBytes>& answer) {
  return answer.wait_for(0s) == std::future_status::ready;
}

// A snip whose overlay is up, as snip_region leaves it.
SnipTicket shown_snip(SnipState& state, RgbaImage image, SnipBytes png = {}) {
  auto ticket = state.begin(std::move(image), std::move(png));
  state.overlay_shown(ticket.id);
  return ticket;
}

struct ClampCase {
  SnipRect rect;
  std::optional<PixelRegion> cropped;  // nullopt: zero bytes
};

TEST(SnipSubmit, ClampsTheRectangleToTheImageAndAnswersThePixelsOrNothing) {
  const RgbaImage screen = pattern(2560, 1440);
  const ClampCase cases[] = {
      {{2500, 100, 200, 50}, PixelRegion{2500, 100, 60, 50}},
      {{2555, 0, 100, 100}, std::nullopt},
      {{10, 10, 7, 100}, std::nullopt},
      {{10, 20, 8, 8}, PixelRegion{10, 20, 8, 8}},
      {{4000, 0, 100, 100}, std::nullopt},
      {{0, 1400, 100, 100}, PixelRegion{0, 1400, 100, 40}},
  };
  for (const auto& [rect, cropped] : cases) {
    SCOPED_TRACE(testing::Message() << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h);
    SnipState state;
    auto ticket = shown_snip(state, screen);
    ASSERT_TRUE(state.submit(rect));
    ASSERT_TRUE(answered(ticket.answer));
    const SnipBytes png = ticket.answer.get();
    if (!cropped) {
      EXPECT_TRUE(png.empty());
      continue;
    }
    const RgbaImage got = decode_png(png);
    EXPECT_EQ(got.width, cropped->width);
    EXPECT_EQ(got.height, cropped->height);
    EXPECT_EQ(got.pixels, crop(screen, *cropped).pixels);
    EXPECT_EQ(crop(screen, *cropped).pixels.size(), std::size_t{cropped->width} * cropped->height * 4);
  }
}

TEST(SnipTakeImage, HandsThePngOutOnceThenZeroBytes) {
  SnipState state;
  EXPECT_TRUE(state.take_image().empty());
  auto ticket = shown_snip(state, pattern(16, 16), {1, 2, 3});
  EXPECT_EQ(state.take_image(), (SnipBytes{1, 2, 3}));
  EXPECT_TRUE(state.take_image().empty());
  // The snip itself stays pending.
  state.cancel();
  ASSERT_TRUE(answered(ticket.answer));
  EXPECT_TRUE(ticket.answer.get().empty());
}

TEST(SnipOverlap, AnOlderOverlayNeverAnswersTheNewerSnip) {
  SnipState state;
  auto older = shown_snip(state, pattern(32, 32));
  auto newer = state.begin(pattern(64, 64), {});
  // Replaced: the older call answers zero bytes.
  ASSERT_TRUE(answered(older.answer));
  EXPECT_TRUE(await_snip(older.answer, 0s).empty());

  // The older overlay is still the one shown: its submit, cancel and close are late.
  ASSERT_TRUE(state.submit({0, 0, 16, 16}));
  state.cancel();
  state.overlay_closed();
  EXPECT_FALSE(answered(newer.answer));
  EXPECT_FALSE(state.overlay_shows(older.id));

  state.overlay_shown(newer.id);
  ASSERT_TRUE(state.submit({0, 0, 16, 16}));
  ASSERT_TRUE(answered(newer.answer));
  EXPECT_EQ(decode_png(newer.answer.get()).width, 16u);
}

TEST(SnipWait, AnswersZeroBytesWhenTheLimitPassesOrTheSnipIsAbandoned) {
  SnipState state;
  auto waiting = shown_snip(state, pattern(16, 16));
  EXPECT_TRUE(await_snip(waiting.answer, 1ms).empty());
  // The overlay closing afterwards answers a waiter that has gone: nothing happens.
  state.overlay_closed();
  EXPECT_FALSE(state.is_pending(waiting.id));

  auto unbuilt = state.begin(pattern(16, 16), {});
  state.abandon(unbuilt.id);
  ASSERT_TRUE(answered(unbuilt.answer));
  EXPECT_TRUE(await_snip(unbuilt.answer, 0s).empty());
  EXPECT_TRUE(state.take_image().empty());
}

}  // namespace
}  // namespace cv
