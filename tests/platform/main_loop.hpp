#pragma once
// Drives the default main context until an asynchronous answer arrives, with a deadline,
// for tests of code that answers through callbacks on the main loop.
#include <glib.h>

#include <functional>
#include <optional>

namespace cv_test {

template <class T>
std::optional<T> await_answer(const std::function<void(std::function<void(T)>)>& start, int seconds = 10) {
  std::optional<T> answer;
  bool expired = false;
  const guint deadline = g_timeout_add_seconds(
      seconds,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  start([&](T value) { answer.emplace(std::move(value)); });
  while (!answer && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(deadline);
  return answer;
}

// Runs the default main context for a while.
inline void spin_for(int milliseconds) {
  bool done = false;
  g_timeout_add(
      milliseconds,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &done);
  while (!done) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace cv_test
