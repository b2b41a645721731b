#pragma once
// Text recognition of an image: open to guests (the riven page is public), limited per client
// address, and bounded in how many images are read at once.
#include <cstddef>
#include <cstdint>

#include "service/core/call.hpp"
#include "service/core/clock.hpp"
#include "service/core/rate_limit.hpp"
#include "service/core/reply.hpp"
#include "service/riven/recognizer.hpp"

namespace cv::service::riven {

// Each engine holds some 80 MB and a core while it reads; two read at once, two more wait.
constexpr std::size_t ocr_engines = 2;
constexpr std::size_t ocr_waiting = 2;
// An image takes well under a second on an idle engine; by then the queue has moved.
constexpr std::int64_t ocr_busy_retry_seconds = 2;
// A person recognises a card every few seconds at most.
constexpr int ocr_per_client_per_minute = 20;

struct Ocr {
  explicit Ocr(Clock& clock) : clock(clock) {}

  Clock& clock;
  RateLimit per_client{ocr_per_client_per_minute, 60};
  Recognizer recognizer{ocr_engines, ocr_waiting};
};

// POST /api/riven/ocr with the image's bytes as the body -> {lines: [{text, score, box}]},
// in reading order. 400 RIVEN_OCR_NOT_IMAGE, 413 for too many pixels (the transport answers
// a body over `max_image_bytes`), 429 too often from one address, 503 RIVEN_OCR_BUSY with
// Retry-After when every engine and waiting place is taken.
cv::result<Reply> on_ocr(Ocr& ocr, Call& call);

}  // namespace cv::service::riven
