#include "src/ingame/watcher.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "config/shell_events.hpp"
#include "src/ingame/ingame_watch.hpp"
#include "src/platform/main_thread.hpp"

namespace cv {
namespace {

constexpr auto kCheckEvery = std::chrono::seconds(5);

// What the detached thread and the main thread share; it lives as long as either needs it.
struct WatchControl {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;  // guarded by mutex
  // Read and written on the main thread only, so an emit posted just before the event loop
  // ended can never reach a shell that is gone.
  bool shell_gone = false;
};

void ingame_watch_loop(Shell& shell, std::shared_ptr<WatchControl> control) {
  // The display connection belongs to this thread alone.
  auto foreground = open_foreground_process();
  IngameWatch watch(foreground ? std::move(*foreground) : nullptr);
  std::unique_lock lock(control->mutex);
  while (!control->stopping) {
    lock.unlock();
    if (const auto flag = watch.check()) {
      post_to_main([&shell, control, in_game = *flag] {
        if (!control->shell_gone) shell.emit(shell_events::ingame_changed, in_game);
      });
    }
    lock.lock();
    control->wake.wait_for(lock, kCheckEvery, [&] { return control->stopping; });
  }
}

}  // namespace

status spawn_ingame_watcher(Shell& shell) {
  auto control = std::make_shared<WatchControl>();
  try {
    std::thread(ingame_watch_loop, std::ref(shell), control).detach();
  } catch (const std::system_error&) {
    return fail("failed to spawn thread");
  }
  shell.on_exit([control] {
    control->shell_gone = true;
    {
      std::lock_guard lock(control->mutex);
      control->stopping = true;
    }
    control->wake.notify_all();
  });
  return ok();
}

}  // namespace cv
