/*
 * Reads images on a fixed set of engine threads. submit queues a job and hands back its future; a
 * thread takes the oldest job, reads it with the lock released and fulfils the promise. The mutex
 * guards the queue, the reading count and the stop flag.
 */
#include "service/riven/recognizer.hpp"

#include "service/riven/ocr_engine.hpp"
#include "service/riven/ocr_image.hpp"

namespace cv::service::riven {
namespace {

cv::result<Recognition> recognise(std::unique_ptr<OcrEngine>& engine, const std::string& image) {
  PixHandle pix = decode_image(image);
  // Decoding comes before the engine is made, so a damaged image never costs an engine's start.
  if (!pix) return Recognition{};
  if (!engine) {
    auto started = OcrEngine::start();
    if (!started) return cv::fail(started.error());
    engine = std::move(*started);
  }
  return Recognition{true, engine->read(*pix)};
}

}  // namespace

Recognizer::Recognizer(std::size_t engines, std::size_t waiting) : engines_(engines), waiting_(waiting) {
  for (std::size_t i = 0; i < engines_; ++i) threads_.emplace_back([this] { run_engine(); });
}

Recognizer::~Recognizer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

std::optional<std::future<cv::result<Recognition>>> Recognizer::submit(std::string image) {
  std::unique_lock lock(mutex_);
  // With 2 engines and 2 waiting places, a fifth image is refused while four are queued or being
  // read.
  if (stopping_ || reading_ + jobs_.size() >= engines_ + waiting_) return std::nullopt;
  Job& job = jobs_.emplace_back(Job{std::move(image), {}});
  // Taken under the lock: once it is released, a thread may move the job out and leave `job`
  // dangling.
  auto outcome = job.outcome.get_future();
  lock.unlock();
  ready_.notify_one();
  return outcome;
}

void Recognizer::run_engine() {
  std::unique_ptr<OcrEngine> engine;
  std::unique_lock lock(mutex_);
  while (true) {
    ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Empty here means stopping, so queued jobs are still read first.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++reading_;
    lock.unlock();
    try {
      job.outcome.set_value(recognise(engine, job.image));
    } catch (...) {
      job.outcome.set_exception(std::current_exception());
    }
    lock.lock();
    --reading_;
  }
}

}  // namespace cv::service::riven
