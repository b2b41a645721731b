#pragma once
// The server's workers. The library serves each connection start to finish on one worker, and
// an event stream keeps its worker for as long as the page listens, so the pool must be able
// to hold every allowed stream and still have workers for ordinary requests. A fixed pool that
// large would keep hundreds of idle threads; this one starts threads as work arrives, up to
// its maximum, and keeps them for reuse.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cv::service {

class WorkerPool : public httplib::TaskQueue {
 public:
  explicit WorkerPool(std::size_t max_threads) : max_threads_(max_threads) {}
  ~WorkerPool() override { shutdown(); }

  void enqueue(std::function<void()> task) override;
  // Runs what is queued, then joins every thread.
  void shutdown() override;

 private:
  void work();

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace cv::service
