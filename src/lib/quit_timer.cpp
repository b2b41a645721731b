/*
 * One process-wide timer asks the shell to exit after a delay unless it is stopped first. Starting
 * it launches a thread that waits on a condition variable; stopping it sets a flag, wakes that
 * thread and joins it. The mutex guards both the flag and the thread handle.
 */
#include "src/lib/quit_timer.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>

namespace cv {
namespace {

constexpr auto kQuitDelay = std::chrono::seconds(3);

class QuitTimer {
 public:
  ~QuitTimer() { stop(); }

  void start(Shell& shell) {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    stopping_ = false;
    try {
      thread_ = std::thread([this, &shell] { wait_then_quit(shell); });
    } catch (const std::system_error&) {
      std::cerr << "failed to spawn thread" << std::endl;
      std::abort();
    }
  }

  void stop() {
    std::thread waiting;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // The handle is moved out so the join runs without the mutex, which the waiting thread must
      // reacquire before it can return.
      waiting = std::move(thread_);
    }
    wake_.notify_all();
    if (waiting.joinable()) waiting.join();
  }

 private:
  void wait_then_quit(Shell& shell) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, kQuitDelay, [this] { return stopping_; })) return;
    shell.request_exit(0);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool stopping_ = false;
};

QuitTimer quit_timer;

}  // namespace

void quit_after_delay(Shell& shell) {
  quit_timer.start(shell);
}
void stop_quit_after_delay() {
  quit_timer.stop();
}

}  // namespace cv
