// Text recognition of a 1280×720 riven card on the real service program: the first image (the
// engine being made), latency of one image at a time (median, p99), throughput with 1, 2 and
// 4 requests at once, and the service's resident memory idle and at its peak while reading.
// Requests come from rotating loopback addresses 127.0.0.2-254, so the per-client limit does
// not shape the figures.
// Knobs: RIVEN_OCR_BENCH_SAMPLES (one at a time, default 40), RIVEN_OCR_BENCH_SECONDS (per
//   throughput step, default 15), RIVEN_OCR_BENCH_LOG (the service's error stream).
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/transport/figures.hpp"
#include "tests/service/child_service.hpp"
#include "tests/service/riven_card.hpp"

namespace {

using cv_bench::Clock;

class OcrClient {
 public:
  OcrClient(int port, std::string image) : port_(port), image_(std::move(image)) {}

  // The status, 0 for no answer. Each request comes from the next address of the range.
  int recognise() const {
    httplib::Client cli("127.0.0.1", port_);
    cli.set_interface("127.0.0." + std::to_string(2 + serial_++ % 253));
    cli.set_read_timeout(std::chrono::seconds(120));
    auto res = cli.Post("/api/riven/ocr", image_, "");
    return res ? res->status : 0;
  }

 private:
  int port_;
  std::string image_;
  mutable std::atomic<unsigned> serial_ = 0;
};

// The highest resident memory of the process while it lives, read every 50 ms.
class MemoryPeak {
 public:
  explicit MemoryPeak(pid_t pid) : pid_(pid), thread_([this] { sample(); }) {}
  ~MemoryPeak() {
    done_ = true;
    thread_.join();
  }
  long kib() const { return peak_; }

 private:
  void sample() {
    while (!done_) {
      peak_ = std::max(peak_.load(), cv_bench::process_figures(pid_).rss_kib);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  pid_t pid_;
  std::atomic<long> peak_ = 0;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

void latency(const OcrClient& client, int samples) {
  cv_bench::Latencies one_at_a_time;
  for (int i = 0; i < samples; ++i) {
    auto sent = Clock::now();
    if (client.recognise() == 200) {
      one_at_a_time.add(sent, Clock::now());
    } else {
      ++one_at_a_time.failures;
    }
  }
  std::printf("one at a time: %zu images, median %.0f ms, p99 %.0f ms, failures %d\n", one_at_a_time.ms.size(),
              one_at_a_time.percentile(0.5), one_at_a_time.percentile(0.99), one_at_a_time.failures);
}

void throughput(const OcrClient& client, int at_once, int seconds) {
  std::atomic<int> read = 0, busy = 0, failed = 0;
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  const auto began = Clock::now();
  std::vector<std::thread> senders;
  for (int i = 0; i < at_once; ++i) {
    senders.emplace_back([&] {
      while (Clock::now() < until) {
        int status = client.recognise();
        ++(status == 200 ? read : status == 503 ? busy : failed);
      }
    });
  }
  for (auto& sender : senders) sender.join();
  const double elapsed = cv_bench::ms_between(began, Clock::now()) / 1000;
  std::printf("%d at once: %.2f images/s (%d read in %.1f s), %d turned away busy, %d failed\n", at_once,
              read / elapsed, read.load(), elapsed, busy.load(), failed.load());
}

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  const int samples = cv_bench::knob("RIVEN_OCR_BENCH_SAMPLES", 40);
  const int seconds = cv_bench::knob("RIVEN_OCR_BENCH_SECONDS", 15);
  const char* log = std::getenv("RIVEN_OCR_BENCH_LOG");
  cv::service::testing::ChildService service(CV_SERVICE_BINARY,
                                             {"--listen", "127.0.0.1:0", "--db", ":memory:", "--web", "/nonexistent"},
                                             log ? log : "/dev/null");
  if (service.port() == 0) return std::fprintf(stderr, "the service did not start\n"), 1;

  const auto card = cv::service::testing::riven_card_png(cv::service::testing::sample_riven_card(), 1280, 720);
  const OcrClient client(service.port(), card.png);
  std::printf("riven ocr bench: 1280x720 card, %zu KB PNG\n", card.png.size() / 1024);
  std::printf("service idle: %ld MB resident\n", cv_bench::process_figures(service.pid()).rss_kib / 1024);
  std::fflush(stdout);
  {
    MemoryPeak peak(service.pid());
    auto sent = Clock::now();
    int status = client.recognise();
    std::printf("first image (engine made): status %d in %.0f ms\n", status, cv_bench::ms_between(sent, Clock::now()));
    latency(client, samples);
    for (int at_once : {1, 2, 4}) {
      throughput(client, at_once, seconds);
      std::fflush(stdout);
    }
    std::printf("service while recognising: %ld MB resident at its peak\n", peak.kib() / 1024);
  }
  return 0;
}
