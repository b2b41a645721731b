#pragma once
// What a handler answers: a JSON body with its status, or a refusal. The router sends it, and
// a handler's failure (result<Reply> without a value) becomes the one internal-error answer.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cv::service {

// {"error": text, "code": code} and whatever members the answer carries besides.
struct Refusal {
  int status;
  std::string code;
  std::string text;
  nlohmann::json extra = nlohmann::json::object();

  nlohmann::json body() const;
};

// Nothing: a rule allowed the change and made it.
using Verdict = std::optional<Refusal>;

// A status with its standard code and text ("UNAUTHORIZED", "未登录或登录已过期" for 401).
Refusal status_refusal(int status);
// 400 with the reader's text.
Refusal bad_input(std::string text);
// 429 with the wait in seconds ({error, code, retryAfter} and the Retry-After header).
Refusal retry_after(std::int64_t seconds);

// JSON text as the service writes it; a stray byte in stored text becomes a replacement
// character rather than a failure.
std::string json_text(const nlohmann::json& body);

class Reply {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  Reply(const nlohmann::json& body, int status = 200);
  // A body written in place: Reply({{"ok", true}}).
  Reply(nlohmann::json::initializer_list_t body, int status = 200) : Reply(nlohmann::json(body), status) {}
  Reply(const Refusal& refusal);
  // JSON text made once and kept, already in `content_encoding` (empty for none).
  static Reply kept(std::shared_ptr<const std::string> text, std::string content_encoding);
  static Reply ok();

  Reply&& with_header(std::string name, std::string value) &&;

  int status() const { return status_; }
  const std::string& body() const { return *body_; }
  const Headers& headers() const { return headers_; }

 private:
  Reply(std::shared_ptr<const std::string> text, int status) : status_(status), body_(std::move(text)) {}

  int status_;
  std::shared_ptr<const std::string> body_;
  Headers headers_;
};

}  // namespace cv::service
