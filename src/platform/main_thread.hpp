#pragma once
// Posting work to the main thread, where GTK lives. The posted function owns its data
// and is freed even if the loop never runs it.
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "src/common/result.hpp"

namespace cv {

void post_to_main(std::function<void()> work);

// Long enough for a busy loop, short enough that a worker never hangs on a stopped one.
inline constexpr std::chrono::seconds kMainThreadAnswerLimit{10};

// Runs work on the main thread and waits for its result, at most `limit`; for workers. The
// work must own what it uses: after a wait that gave up it may still run.
template <class T>
result<T> call_on_main(std::function<result<T>()> work, std::chrono::milliseconds limit = kMainThreadAnswerLimit) {
  auto answer = std::make_shared<std::promise<result<T>>>();
  auto future = answer->get_future();
  post_to_main([answer, work = std::move(work)] { answer->set_value(work()); });
  if (future.wait_for(limit) != std::future_status::ready) return fail("the window shell did not answer in time");
  try {
    return future.get();
  } catch (const std::future_error&) {
    // The loop ended and freed the work without running it.
    return fail("the window shell has stopped");
  }
}

}  // namespace cv
