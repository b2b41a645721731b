// Compressed answers: which coding a client gets, which answers are worth it, and over real
// HTTP that brotli and gzip bodies decode to the very bytes of the plain answer, while small
// answers, images and event streams go out as they are, the stream's frames at once.
#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <thread>

#include "running_app.hpp"
#include "service/core/compression.hpp"
#include "service/core/server.hpp"
#include "tests/support/temp_dir.hpp"

namespace cv::service {
namespace {

// Offers the whole input at once and drains the output in blocks of 64 KiB. Truncated or corrupt
// data ends the loop with a result other than success, which the check after it reports.
std::string brotli_decoded(const std::string& data) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  std::string out;
  std::array<uint8_t, 65536> buffer;
  std::size_t in_left = data.size();
  auto next_in = reinterpret_cast<const uint8_t*>(data.data());
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t out_left = buffer.size();
    uint8_t* next_out = buffer.data();
    result = BrotliDecoderDecompressStream(state, &in_left, &next_in, &out_left, &next_out, nullptr);
    // The decoder lowers out_left by what it wrote, so the difference is the filled part of the
    // buffer.
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - out_left);
  }
  BrotliDecoderDestroyInstance(state);
  EXPECT_EQ(result, BROTLI_DECODER_RESULT_SUCCESS);
  return out;
}

std::string gzip_decoded(const std::string& data) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);  // gzip wrapper only
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  std::array<char, 65536> buffer;
  int result = Z_OK;
  // Z_OK means progress without an end. Input that stops early leads to Z_BUF_ERROR, so the loop
  // ends and the check for Z_STREAM_END fails.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = buffer.size();
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer.data(), buffer.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

// Brotli wins when the weights are equal, and otherwise the higher weight decides. A weight of 0
// refuses a coding, an unreadable weight does the same, and "*" speaks only for codings not named:
// "gzip, *;q=0" still gives gzip.
TEST(PreferredCoding, FollowsTheClientsWeights) {
  struct {
    const char* accept;
    Coding coding;
  } cases[] = {
      {"", Coding::identity},
      {"identity", Coding::identity},
      {"gzip, deflate", Coding::gzip},
      {"gzip, deflate, br", Coding::brotli},
      {"BR", Coding::brotli},
      {"br;q=0, gzip", Coding::gzip},
      {"br; q=0.0, gzip;q=0", Coding::identity},
      {"gzip;q=1, br;q=0.5", Coding::gzip},
      {"gzip;q=0.5, br;q=0.9", Coding::brotli},
      {"*", Coding::brotli},
      {"gzip, *;q=0", Coding::gzip},
      {"*;q=0", Coding::identity},
      {"x-gzip", Coding::gzip},
      {"br;q=abc", Coding::identity},
  };
  for (const auto& c : cases) EXPECT_EQ(preferred_coding(c.accept), c.coding) << c.accept;
}

// The floor is 1024 bytes inclusive. Types match whatever their letter case or parameters, and
// event streams stay excluded at any size although they are text.
TEST(WorthCompressing, TextLikeAnswersFromTheFloorUpAndNeverEventStreams) {
  struct {
    const char* type;
    std::size_t size;
    bool worth;
  } cases[] = {
      {"application/json", 1024, true},
      {"application/json", 1023, false},
      {"text/html; charset=utf-8", 5000, true},
      {"Text/JavaScript; charset=utf-8", 5000, true},
      {"image/svg+xml", 5000, true},
      {"text/event-stream", 1 << 20, false},
      {"text/event-stream; charset=utf-8", 1 << 20, false},
      {"image/png", 1 << 20, false},
      {"font/woff2", 1 << 20, false},
      {"", 1 << 20, false},
  };
  for (const auto& c : cases) EXPECT_EQ(worth_compressing(c.type, c.size), c.worth) << c.type << " " << c.size;
}

class CompressedAnswers : public ::testing::Test {
 protected:
  // Static because it runs while the fixture's members are still being constructed. It fills the
  // directory before the app starts with it.
  static Options options(const cv_test::TempDir& dir) {
    Options opts = testing::with_relic_seed();
    dir.write("web/index.html", "<!doctype html><title>app</title>");
    std::string module = "export const rows = [";
    for (int i = 0; i < 2000; ++i) module += "{ id: " + std::to_string(i) + ", label: 'row' },";
    dir.write("web/static/app.js", module + "];\n");
    // One repeated byte would shrink to almost nothing and lies far above the floor, so only the
    // image type can keep this file uncompressed.
    dir.write("web/static/big.png", std::string(50'000, '\x7f'));
    opts.web_dir = dir.path() / "web";
    return opts;
  }

  httplib::Result get(const std::string& path, const char* accept) {
    auto cli = app.client();
    // Otherwise the client could decode the body itself, and neither the packed size nor the
    // decoders here would be tested.
    cli.set_decompress(false);  // the raw bytes on the wire
    httplib::Headers headers;
    if (accept) headers.emplace("Accept-Encoding", accept);
    return cli.Get(path, headers);
  }

  // Declared before app, whose initialiser writes into it.
  cv_test::TempDir dir;
  testing::RunningApp app{options(dir)};
};

TEST_F(CompressedAnswers, BrotliAndGzipDecodeToThePlainAnswer) {
  for (const std::string path : {"/api/relics", "/static/app.js"}) {
    SCOPED_TRACE(path);
    auto plain = get(path, nullptr);
    ASSERT_TRUE(plain && plain->status == 200);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    // The plain answer needs Vary as well: without it a cache could hand the uncompressed copy to
    // clients regardless of what they accept.
    EXPECT_EQ(plain->get_header_value("Vary"), "Accept-Encoding");

    struct {
      const char* accept;
      const char* coding;
      std::string (*decode)(const std::string&);
    } cases[] = {{"gzip, deflate, br", "br", brotli_decoded}, {"gzip, deflate", "gzip", gzip_decoded}};
    for (const auto& c : cases) {
      auto packed = get(path, c.accept);
      ASSERT_TRUE(packed && packed->status == 200) << c.accept;
      EXPECT_EQ(packed->get_header_value("Content-Encoding"), c.coding);
      EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
      EXPECT_EQ(packed->get_header_value("Content-Length"), std::to_string(packed->body.size()));
      // Demands a body under a quarter of the plain size, so a coding that is applied but gains
      // little fails too.
      EXPECT_LT(packed->body.size() * 4, plain->body.size()) << c.coding;
      EXPECT_EQ(c.decode(packed->body), plain->body) << c.coding;
    }
  }
}

TEST_F(CompressedAnswers, SmallAnswersAndImagesGoOutAsTheyAre) {
  for (const std::string path : {"/api/health", "/api/aliases", "/index.html", "/static/big.png"}) {
    auto res = get(path, "gzip, deflate, br");
    ASSERT_TRUE(res && res->status == 200) << path;
    EXPECT_FALSE(res->has_header("Content-Encoding")) << path;
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(res->body.size())) << path;
  }
}

// An event stream: each frame must reach the client while the stream is still open, so the
// first frame is sent, and the stream's last frame is published only once the client has it.
TEST(EventStreamAnswer, IsNeitherCompressedNorHeldBack) {
  EventHub hub({8, 8, 8}, 8);
  Server http{[&](const HttpRequest&) {
    auto subscription = hub.subscribe("ticks", 1);
    HttpAnswer answer;
    // Typed as the service's streams are: compression would hold a frame back.
    answer.headers = {{"Content-Type", "text/event-stream; charset=utf-8"}};
    // The 4000 characters put the frame well over the compression floor, so small size cannot
    // explain a plain answer.
    answer.stream = EventStream{*subscription, {{"tick", std::string(4000, 'x')}}, {}};
    return answer;
  }};
  // Port 0 lets the system pick a free port, which bind returns.
  auto port = http.bind("127.0.0.1", 0);
  ASSERT_TRUE(port) << port.error();
  std::thread loop([&] { http.run(); });
  // Waits at most 500 × 10 ms, five seconds, for the loop to start in its thread.
  for (int i = 0; i < 500 && !http.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  httplib::Client cli("127.0.0.1", *port);
  cli.set_decompress(false);
  cli.set_read_timeout(std::chrono::seconds(60));
  std::string received;
  std::string encoding = "unset";
  bool first_seen = false;
  // Get blocks until the stream ends, so the closing frame has to be published from inside its
  // receiver. Were the first frame held back, finish would never be called.
  auto res = cli.Get(
      "/events", {{"Accept-Encoding", "gzip, deflate, br"}},
      [&](const httplib::Response& head) {
        encoding = head.get_header_value("Content-Encoding");
        return true;
      },
      [&](const char* data, std::size_t size) {
        received.append(data, size);
        // Looks in the collected text because a frame may arrive in pieces. The blank line is
        // sought after the event name, since the retry line before it ends with one too.
        if (!first_seen && received.find("event: tick") != std::string::npos &&
            received.find("\n\n", received.find("event: tick")) != std::string::npos) {
          first_seen = true;
          hub.finish("ticks", std::nullopt, {"done", "seen"});
        }
        return true;
      });
  // Stopping and joining precede the ASSERT, which returns at once on failure; destroying a thread
  // that is still joinable would terminate the test program.
  http.stop();
  loop.join();
  ASSERT_TRUE(res);
  EXPECT_EQ(encoding, "");
  EXPECT_TRUE(received.starts_with("retry: 3000\n\nevent: tick\n")) << received.substr(0, 40);
  EXPECT_NE(received.find("data: seen"), std::string::npos) << "the first frame was held back";
}

}  // namespace
}  // namespace cv::service
