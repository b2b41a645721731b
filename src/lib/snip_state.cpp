/*
 * Holds the one snip awaiting the user's choice and delivers its answer through a promise. A new
 * snip fills the slot; once its overlay is reported shown, a submit, cancel or close takes the
 * snip out under the mutex, so only one of them can answer it. A snip that is replaced or
 * abandoned is dropped with its promise, and the waiter reads the resulting future_error as zero
 * bytes.
 */
#include "src/lib/snip_state.hpp"

#include <algorithm>
#include <cstring>

#include "src/platform/system/png_encoder.hpp"

namespace cv {
namespace {
constexpr std::uint32_t kMinimumSide = 8;
}

std::optional<PixelRegion> clamp_snip_rect(std::uint32_t width, std::uint32_t height, const SnipRect& rect) {
  // The corner is clamped first so that the subtractions below cannot wrap. In an image 1920 wide,
  // x = 1900 with w = 50 leaves a width of 20; x = 1915 leaves 5, which is too narrow and gives
  // nullopt.
  const std::uint32_t x = std::min(rect.x, width);
  const std::uint32_t y = std::min(rect.y, height);
  const PixelRegion region{x, y, std::min(width - x, rect.w), std::min(height - y, rect.h)};
  if (region.width < kMinimumSide || region.height < kMinimumSide) return std::nullopt;
  return region;
}

RgbaImage crop(const RgbaImage& image, const PixelRegion& region) {
  RgbaImage part{region.width, region.height, std::vector<std::uint8_t>(std::size_t{region.width} * region.height * 4)};
  const std::size_t row_bytes = std::size_t{region.width} * 4;
  for (std::uint32_t row = 0; row < region.height; ++row) {
    // The region must lie inside the image, as memcpy checks nothing. For an image 100 wide and a
    // region at x = 10, y = 2, the first row starts at byte (2 * 100 + 10) * 4 = 840.
    const std::size_t from = (std::size_t{region.y + row} * image.width + region.x) * 4;
    std::memcpy(part.pixels.data() + row * row_bytes, image.pixels.data() + from, row_bytes);
  }
  return part;
}

SnipBytes await_snip(std::future<SnipBytes>& answer, std::chrono::milliseconds limit) {
  if (answer.wait_for(limit) != std::future_status::ready) return {};
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return {};
  }
}

SnipTicket SnipState::begin(RgbaImage image, SnipBytes png) {
  PendingSnip snip{0, {}, std::move(image), std::move(png)};
  SnipTicket ticket{0, snip.reply.get_future()};
  // Declared outside the locked block so that the older snip, with its image and promise, is
  // destroyed after the mutex is released.
  std::optional<PendingSnip> replaced;
  {
    std::lock_guard lock(mutex_);
    ticket.id = snip.id = ++last_id_;
    replaced = std::exchange(pending_, std::move(snip));
  }
  return ticket;
}

void SnipState::abandon(std::uint64_t id) {
  std::optional<PendingSnip> dropped;
  std::lock_guard lock(mutex_);
  if (pending_ && pending_->id == id) dropped = std::exchange(pending_, std::nullopt);
}

bool SnipState::is_pending(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  return pending_ && pending_->id == id;
}

SnipBytes SnipState::take_image() {
  std::lock_guard lock(mutex_);
  if (!pending_ || !pending_->png) return {};
  // Only the PNG leaves; the snip stays pending with its raw image, which submit crops later.
  return *std::exchange(pending_->png, std::nullopt);
}

void SnipState::overlay_shown(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  shown_ = id;
}

bool SnipState::overlay_shows(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  return shown_ == id;
}

std::optional<PendingSnip> SnipState::take_shown() {
  // Ids start at 1, so a shown_ of 0 matches no snip, and one whose overlay is not up yet cannot
  // be taken.
  if (!pending_ || pending_->id != shown_) return std::nullopt;
  return std::exchange(pending_, std::nullopt);
}

void SnipState::overlay_closed() {
  std::lock_guard lock(mutex_);
  if (auto snip = take_shown()) snip->reply.set_value({});
  shown_ = 0;
}

void SnipState::cancel() {
  std::lock_guard lock(mutex_);
  // Unlike overlay_closed, this leaves shown_ alone, so overlay_shows still holds for the overlay
  // until it is gone.
  if (auto snip = take_shown()) snip->reply.set_value({});
}

status SnipState::submit(const SnipRect& rect) {
  std::optional<PendingSnip> snip;
  {
    std::lock_guard lock(mutex_);
    snip = take_shown();
  }
  // A second submit, or one from an older overlay, finds nothing to take and succeeds without an
  // answer.
  if (!snip) return ok();
  const auto region = clamp_snip_rect(snip->image.width, snip->image.height, rect);
  if (!region) {
    snip->reply.set_value({});
    return ok();
  }
  auto png = encode_png(crop(snip->image, *region));
  if (!png) return fail(png.error());
  snip->reply.set_value(std::move(*png));
  return ok();
}

}  // namespace cv
