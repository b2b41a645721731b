// Text recognition over real HTTP with the real engine: a card the test draws comes back as
// its texts in reading order with boxes around them; what is not an image, too large or too
// many at once is refused with the right status, and a burst leaves the service answering.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "riven_card.hpp"
#include "rooms_support.hpp"
#include "service/riven/ocr_image.hpp"
#include "service/riven/ocr_routes.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::CardImage;
using testing::DrawnBox;

constexpr const char* ocr_path = "/api/riven/ocr";

// The body as the page sends it: the bytes alone, with no content type unless one is given.
httplib::Result post_image(testing::RunningApp& app, const std::string& bytes, const std::string& content_type = "",
                           const httplib::Headers& extra = {}) {
  auto cli = app.client();
  httplib::Headers headers{{"X-Requested-With", "fetch"}};
  headers.insert(extra.begin(), extra.end());
  return cli.Post(ocr_path, headers, bytes, content_type.c_str());
}

std::string without_blanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

const CardImage& sample_card() {
  static const CardImage card = testing::riven_card_png(testing::sample_riven_card());
  return card;
}

// The card's PNG converted by leptonica into another format.
std::string card_as(int format) {
  const std::string& png = sample_card().png;
  Pix* pix = pixReadMem(reinterpret_cast<const l_uint8*>(png.data()), png.size());
  l_uint8* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(pixWriteMem(&data, &size, pix, format), 0);
  pixDestroy(&pix);
  std::string out(reinterpret_cast<const char*>(data), size);
  lept_free(data);
  return out;
}

// The card's texts, title first, each with where it was drawn.
std::vector<std::pair<std::string, DrawnBox>> drawn_texts() {
  auto card = testing::sample_riven_card();
  std::vector<std::pair<std::string, DrawnBox>> out{{card.title, sample_card().drawn[0]}};
  for (std::size_t i = 0; i < card.stats.size(); ++i) out.emplace_back(card.stats[i], sample_card().drawn[i + 1]);
  return out;
}

// Every drawn text is a recognised line, in the drawing's order, and its box holds the ink.
void expect_card_read(const json& lines) {
  ASSERT_TRUE(lines.is_array()) << lines.dump();
  std::size_t next = 0;
  for (const auto& [text, ink] : drawn_texts()) {
    while (next < lines.size() && without_blanks(lines[next]["text"]) != without_blanks(text)) ++next;
    ASSERT_LT(next, lines.size()) << "\"" << text << "\" not read in order from " << lines.dump();
    const json& line = lines[next];
    EXPECT_GT(line["score"].get<double>(), 0.5) << line.dump();
    EXPECT_LE(line["score"].get<double>(), 1.0) << line.dump();
    const json& box = line["box"];
    ASSERT_EQ(box.size(), 4u) << line.dump();
    // Clockwise from the top-left, around the ink within a few pixels.
    EXPECT_EQ(box[0][1], box[1][1]);
    EXPECT_EQ(box[1][0], box[2][0]);
    EXPECT_EQ(box[2][1], box[3][1]);
    EXPECT_EQ(box[3][0], box[0][0]);
    constexpr int slack = 6;
    EXPECT_NEAR(box[0][0].get<int>(), ink.left, slack) << text;
    EXPECT_NEAR(box[0][1].get<int>(), ink.top, slack) << text;
    EXPECT_NEAR(box[2][0].get<int>(), ink.right, slack) << text;
    EXPECT_NEAR(box[2][1].get<int>(), ink.bottom, slack) << text;
    ++next;
  }
}

class RivenOcr : public ::testing::Test {
 protected:
  testing::RunningApp app{testing::api_only()};
};

TEST_F(RivenOcr, ReadsTheCardsTitleAndStatsInOrderWithBoxesAroundThem) {
  auto res = post_image(app, sample_card().png);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  expect_card_read(body_of(res)["lines"]);
}

// A pasted image comes in whatever type the clipboard held; the bytes alone tell it.
TEST_F(RivenOcr, ReadsOtherImageTypesWhateverContentTypeTheySay) {
  const struct {
    const char* name;
    std::string bytes;
    const char* content_type;
  } cases[] = {
      {"jpeg", card_as(IFF_JFIF_JPEG), "image/png"},
      {"webp", card_as(IFF_WEBP), "application/octet-stream"},
      {"bmp", card_as(IFF_BMP), "text/plain"},
  };
  for (const auto& c : cases) {
    auto res = post_image(app, c.bytes, c.content_type);
    ASSERT_TRUE(res) << c.name;
    ASSERT_EQ(res->status, 200) << c.name << ": " << res->body;
    expect_card_read(body_of(res)["lines"]);
  }
}

// A screenshot is larger than the service's usual body limit; this route takes it.
TEST_F(RivenOcr, TakesAnImageLargerThanOtherRoutesAccept) {
  std::string padded = sample_card().png + std::string(2 * 1024 * 1024, '\0');
  auto res = post_image(app, padded);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  expect_card_read(body_of(res)["lines"]);
}

std::string png_of_size(int width, int height) {
  Pix* pix = pixCreate(width, height, 1);
  l_uint8* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(pixWriteMemPng(&data, &size, pix, 0), 0);
  pixDestroy(&pix);
  std::string out(reinterpret_cast<const char*>(data), size);
  lept_free(data);
  return out;
}

TEST_F(RivenOcr, RefusesWhatIsNoImageOrTooLarge) {
  const struct {
    const char* name;
    std::string body;
    int status;
    const char* code;
  } cases[] = {
      {"text", "{\"image\": \"not really\"}", 400, "RIVEN_OCR_NOT_IMAGE"},
      {"empty", "", 400, "RIVEN_OCR_NOT_IMAGE"},
      {"png cut after its header", sample_card().png.substr(0, 200), 400, "RIVEN_OCR_NOT_IMAGE"},
      {"too many pixels in a small file", png_of_size(5000, 4000), 413, "RIVEN_OCR_IMAGE_TOO_LARGE"},
      {"body over the limit", std::string(riven::max_image_bytes + 1, 'x'), 413, "PAYLOAD_TOO_LARGE"},
  };
  for (const auto& c : cases) {
    auto res = post_image(app, c.body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
    EXPECT_EQ(body_of(res)["code"], c.code) << c.name;
  }
}

TEST_F(RivenOcr, RefusesAnotherSitesPage) {
  auto res = post_image(app, sample_card().png, "image/png", {{"Origin", "http://elsewhere.example"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
}

TEST_F(RivenOcr, LimitsEachClientAddressAndForgetsAfterTheWindow) {
  for (int i = 0; i < riven::ocr_per_client_per_minute; ++i) {
    auto res = post_image(app, "not an image");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 400) << i;
  }
  auto limited = post_image(app, "not an image");
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->status, 429);
  EXPECT_FALSE(limited->get_header_value("Retry-After").empty());

  httplib::Client other = app.client();
  other.set_interface("127.0.0.2");
  auto from_elsewhere = other.Post(ocr_path, "not an image", "");
  ASSERT_TRUE(from_elsewhere);
  EXPECT_EQ(from_elsewhere->status, 400);

  app.clock().advance(std::chrono::seconds(61));
  auto later = post_image(app, "not an image");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->status, 400);
}

// More images at once than engines and waiting places: every request is answered, read or
// turned away with a time to retry, and other routes answer while the engines work.
TEST_F(RivenOcr, ABurstIsReadOrTurnedAwayAndTheServiceKeepsAnswering) {
  constexpr int burst = 12;
  std::atomic<int> answered = 0;
  std::atomic<int> turned_away = 0;
  std::vector<std::future<httplib::Result>> sent;
  for (int i = 0; i < burst; ++i) {
    sent.push_back(std::async(std::launch::async, [&] {
      auto res = post_image(app, sample_card().png);
      if (res && res->status == 503) ++turned_away;
      ++answered;
      return res;
    }));
  }
  // Once one is turned away, every engine and waiting place is taken: the images admitted
  // take several seconds to read, and a health check must not wait for them.
  for (int i = 0; i < 6000 && turned_away == 0 && answered < burst; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(turned_away.load(), 0);
  auto health = app.client().Get("/api/health");
  const int answered_by_then = answered;
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_LT(answered_by_then, burst);

  int read = 0;
  for (auto& pending : sent) {
    auto res = pending.get();
    ASSERT_TRUE(res) << "a request was lost";
    if (res->status == 200) {
      ++read;
      expect_card_read(body_of(res)["lines"]);
    } else {
      ASSERT_EQ(res->status, 503) << res->body;
      EXPECT_EQ(body_of(res)["code"], "RIVEN_OCR_BUSY");
      EXPECT_EQ(res->get_header_value("Retry-After"), std::to_string(riven::ocr_busy_retry_seconds));
    }
  }
  EXPECT_GE(read, static_cast<int>(riven::ocr_engines));
  EXPECT_LT(read, burst);
}

}  // namespace
}  // namespace cv::service
