#pragma once
// One text recognition engine with simplified Chinese and English loaded (Debian's tesseract
// with its language data). Making one takes a second or two and some 80 MB, so engines are
// made once and kept; one engine reads one image at a time.
#include <memory>
#include <vector>

#include "service/riven/ocr_lines.hpp"
#include "src/common/result.hpp"

struct Pix;
namespace tesseract {
class TessBaseAPI;
}

namespace cv::service::riven {

class OcrEngine {
 public:
  // Fails when the engine or its language data is missing.
  static cv::result<std::unique_ptr<OcrEngine>> start();
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // The lines of text found anywhere in the image, in reading order, blank ones left out.
  std::vector<OcrLine> read(Pix& image);

 private:
  explicit OcrEngine(std::unique_ptr<tesseract::TessBaseAPI> api);

  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace cv::service::riven
