#include "service/riven/ocr_engine.hpp"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <string_view>

namespace cv::service::riven {
namespace {

constexpr const char* languages = "chi_sim+eng";

// The library splits each line's work over OpenMP threads that spin while they wait. With
// several engines at once on a busy machine that spinning costs minutes per image, so every
// image is read on its engine's own thread alone; the pool of engines gives the parallelism.
// The limit is process-wide and the service runs no other OpenMP work.
void one_thread_per_image() {
  omp_set_max_active_levels(0);
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

cv::result<std::unique_ptr<OcrEngine>> OcrEngine::start() {
  one_thread_per_image();
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  if (api->Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) != 0) {
    return cv::fail(std::string("the text recognition engine could not load ") + languages);
  }
  // Its progress and estimates would otherwise go to stderr for every image.
  api->SetVariable("debug_file", "/dev/null");
  // Screenshots hold text here and there (a card's title, its stats, a squad's names), not a
  // page of paragraphs; the lines are put in reading order afterwards.
  api->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
  return std::unique_ptr<OcrEngine>(new OcrEngine(std::move(api)));
}

OcrEngine::OcrEngine(std::unique_ptr<tesseract::TessBaseAPI> api) : api_(std::move(api)) {}

OcrEngine::~OcrEngine() {
  api_->End();
}

std::vector<OcrLine> OcrEngine::read(Pix& image) {
  api_->SetImage(&image);
  std::vector<OcrLine> lines;
  if (api_->Recognize(nullptr) == 0) {
    std::unique_ptr<tesseract::ResultIterator> at(api_->GetIterator());
    constexpr auto level = tesseract::RIL_TEXTLINE;
    for (bool more = at != nullptr && !at->Empty(level); more; more = at->Next(level)) {
      std::unique_ptr<char[]> text(at->GetUTF8Text(level));
      const std::string_view kept = text ? trimmed(text.get()) : std::string_view();
      int left = 0, top = 0, right = 0, bottom = 0;
      if (kept.empty() || !at->BoundingBox(level, &left, &top, &right, &bottom)) continue;
      lines.push_back(line_in_box(std::string(kept), at->Confidence(level) / 100.0, {left, top}, {right, bottom}));
    }
  }
  api_->Clear();
  return in_reading_order(std::move(lines));
}

}  // namespace cv::service::riven
