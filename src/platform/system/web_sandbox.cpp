/*
 * Decides whether the web engine's sandbox is wanted, tests whether it can start, and looks for
 * web processes running without it. The test runs a trivial command under bubblewrap and waits for
 * it, so it blocks the caller for that long. The search walks /proc and compares each process's
 * parent and executable with what an unconfined web process would show. The three functions share
 * no state and can be called in any order.
 */
#include "src/platform/system/web_sandbox.hpp"

#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "src/platform/handles.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {

bool web_sandbox_wanted_by(std::string_view setting) {
  // Any other value, including an empty or misspelt one, keeps the sandbox on.
  return trim_white_space(setting) != "off";
}

status web_sandbox_runs() {
  const std::string bwrap = take_string(g_find_program_in_path("bwrap"));
  if (bwrap.empty()) return fail("bubblewrap (bwrap) is not installed");
  // The namespaces and mounts the engine asks for its web processes.
  const char* argv[] = {bwrap.c_str(),
                        "--ro-bind",
                        "/",
                        "/",
                        "--dev",
                        "/dev",
                        "--proc",
                        "/proc",
                        "--unshare-pid",
                        "--unshare-ipc",
                        "--unshare-uts",
                        "--unshare-net",
                        "--unshare-user-try",
                        "--unshare-cgroup-try",
                        "--die-with-parent",
                        "true",
                        nullptr};
  gchar* errors = nullptr;
  gint wait_status = 0;
  GError* raw = nullptr;
  // The spawn does no PATH search of its own, so argv starts with the full path found above. Only
  // stderr is collected, to explain a failure.
  const bool spawned = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr,
                                    nullptr, nullptr, &errors, &wait_status, &raw);
  gerror_ptr error(raw);
  const std::string said = trim_white_space(take_string(errors));
  if (!spawned) return fail("bubblewrap cannot be started: " + std::string(error->message));
  // Starting is not enough: bubblewrap runs but exits with an error when a namespace or mount is
  // refused.
  if (!g_spawn_check_wait_status(wait_status, nullptr)) {
    return fail("bubblewrap cannot set up the namespaces: " + (said.empty() ? std::string("no reason given") : said));
  }
  return ok();
}

bool has_unconfined_web_process() {
  namespace fs = std::filesystem;
  const std::string self = std::to_string(getpid());
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    // Entries that are not processes, and processes that ended since the listing, have no readable
    // stat and are passed over.
    if (!std::getline(stat, text)) continue;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, the rest not.
    const auto fields = text.substr(text.rfind(')') + 1);
    std::string state, parent;
    // For "42 (a) b) S 7 ..." the text after the last parenthesis gives state "S" and parent "7".
    if (!(std::istringstream(fields) >> state >> parent) || parent != self) continue;
    // An unreadable link gives an empty path, which does not match.
    if (fs::read_symlink(entry.path() / "exe", ec).filename() == "WebKitWebProcess") return true;
  }
  return false;
}

}  // namespace cv
