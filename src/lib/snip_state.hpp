#pragma once
// The snip an overlay is working on, in the one process-wide slot that holds it. The slot
// also knows which snip the shown overlay belongs to: every overlay has the same label, so
// a submit, cancel or close that comes from an older overlay must never answer a newer snip.
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "src/common/result.hpp"
#include "src/lib/command_args.hpp"
#include "src/platform/system/rgba_image.hpp"

namespace cv {

using SnipBytes = std::vector<std::uint8_t>;

struct PendingSnip {
  std::uint64_t id = 0;
  // Let go of without a value, it tells the waiter the snip was abandoned.
  std::promise<SnipBytes> reply;
  RgbaImage image;
  std::optional<SnipBytes> png;  // until the overlay has fetched it
};

struct SnipTicket {
  std::uint64_t id = 0;
  std::future<SnipBytes> answer;
};

struct PixelRegion {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRegion&) const = default;
};

// The rectangle clamped to an image of width x height; nullopt when a side is below 8 pixels.
std::optional<PixelRegion> clamp_snip_rect(std::uint32_t width, std::uint32_t height, const SnipRect& rect);
RgbaImage crop(const RgbaImage& image, const PixelRegion& region);

// The bytes sent; zero bytes when `limit` passed or the snip was abandoned.
SnipBytes await_snip(std::future<SnipBytes>& answer, std::chrono::milliseconds limit);

class SnipState {
 public:
  // Stores a new pending snip; one still pending is abandoned.
  SnipTicket begin(RgbaImage image, SnipBytes png);
  // Abandons snip `id` if it is still pending: its overlay could not be built.
  void abandon(std::uint64_t id);
  bool is_pending(std::uint64_t id);
  // The pending snip's full PNG the first time; zero bytes afterwards or when none is pending.
  SnipBytes take_image();

  // The overlay just built shows snip `id`.
  void overlay_shown(std::uint64_t id);
  bool overlay_shows(std::uint64_t id);
  // The overlay went away: the snip it showed, if still pending, answers zero bytes.
  void overlay_closed();

  // The overlay's choice: the region's PNG, or zero bytes for a region too small. A failed
  // encoding answers nothing (the waiter then answers zero bytes) and is returned.
  status submit(const SnipRect& rect);
  void cancel();

 private:
  // The pending snip, taken out, when it is the one the shown overlay belongs to. The
  // mutex is held.
  std::optional<PendingSnip> take_shown();

  std::mutex mutex_;
  std::optional<PendingSnip> pending_;
  std::uint64_t shown_ = 0;  // the snip of the shown overlay; 0 for none
  std::uint64_t last_id_ = 0;
};

}  // namespace cv
