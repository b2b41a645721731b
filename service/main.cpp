// corvel-service: the substitute companion service.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "service/app.hpp"

namespace {

using namespace cv::service;

constexpr auto stop_poll = std::chrono::milliseconds(20);

void prepare_db_folder(const std::string& db_path) {
  if (db_path == ":memory:") return;
  auto parent = std::filesystem::path(db_path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// The running program's own file, so that its seed is found from any working folder.
std::filesystem::path program_file(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0, ec) : self;
}

Options default_options(const char* argv0) {
  Options defaults;
  defaults.db_path = default_db_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")).string();
  defaults.seed_path = default_seed_path(program_file(argv0));
  defaults.release_dir = default_release_dir(program_file(argv0));
  return defaults;
}

// Signals are taken by one thread with sigwait, so stopping never runs inside a handler.
sigset_t blocked_stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

// Every connection is a file descriptor, and the soft limit (often 1024) is far below the
// connections the service is built to hold; the hard limit is what the system grants.
void raise_open_file_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t stop_signals = blocked_stop_signals();
  raise_open_file_limit();
  auto opts = parse_options({argv + 1, static_cast<std::size_t>(argc - 1)}, default_options(argv[0]));
  if (!opts) {
    std::fprintf(stderr,
                 "corvel-service: %s\nusage: corvel-service [--listen HOST:PORT] [--db PATH] [--web DIR] "
                 "[--admin-password-file PATH] [--seed PATH] [--release DIR]\n",
                 opts.error().c_str());
    return 2;
  }
  prepare_db_folder(opts->db_path);
  auto service = App::create(*opts);
  if (!service) {
    std::fprintf(stderr, "corvel-service: %s\n", service.error().c_str());
    return 1;
  }
  auto port = (*service)->bind();
  if (!port) {
    std::fprintf(stderr, "corvel-service: %s\n", port.error().c_str());
    return 1;
  }
  bool ipv6 = opts->host.find(':') != std::string::npos;
  std::printf(ipv6 ? "listening on http://[%s]:%d\n" : "listening on http://%s:%d\n", opts->host.c_str(), *port);
  std::fflush(stdout);
  std::fprintf(stderr, "outbox: no mail server here; mail is written to this log and the outbox table\n");

  std::atomic<bool> serving_done = false;
  std::thread stopper([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    // A stop before the accept loop has started would be lost, so repeat it until the loop ends.
    while (!serving_done) {
      (*service)->stop();
      std::this_thread::sleep_for(stop_poll);
    }
  });
  bool served = (*service)->run();
  serving_done = true;
  // Wakes the stopper when the loop ended by itself; otherwise the extra signal stays blocked.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  service->reset();  // the server's workers finish before the database closes
  return served ? 0 : 1;
}
