#pragma once
// Recognition off the request threads: a few engine threads, each with its own engine made at
// its first image and kept, and a short queue in front of them. An image that finds every
// engine busy and the queue full is turned away at once, so a burst neither piles up work
// without bound nor holds more than a few request threads waiting.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "service/riven/ocr_lines.hpp"
#include "src/common/result.hpp"

namespace cv::service::riven {

// What became of an image: its lines, or that its bytes did not unpack.
struct Recognition {
  bool decoded = false;
  std::vector<OcrLine> lines;
};

class Recognizer {
 public:
  // `engines` images are read at once and up to `waiting` more wait for an engine.
  Recognizer(std::size_t engines, std::size_t waiting);
  // Reads what is queued, then stops the engines.
  ~Recognizer();
  Recognizer(const Recognizer&) = delete;
  Recognizer& operator=(const Recognizer&) = delete;

  // The outcome to come; nothing when the engines and the queue are full. A failure means the
  // engine could not be made.
  std::optional<std::future<cv::result<Recognition>>> submit(std::string image);

 private:
  struct Job {
    std::string image;
    std::promise<cv::result<Recognition>> outcome;
  };

  void run_engine();

  const std::size_t engines_;
  const std::size_t waiting_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  std::size_t reading_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace cv::service::riven
