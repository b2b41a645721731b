#pragma once
// The threads that run requests, a fixed number started with the pool. A request holds its
// worker only while the service works on it: reading and writing wait on sockets elsewhere,
// and an event stream holds no worker at all.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cv::service {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool() { shutdown(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the task; false once the pool is shutting down, when the task will never run.
  bool submit(std::function<void()> task);
  // Refuses new tasks, runs every queued one, then joins every thread.
  void shutdown();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace cv::service
