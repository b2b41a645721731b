#pragma once
// What the console's content routes share: the services, and one way to make a change with its
// record of who decided it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

struct Content {
  Services& services;
};

// What a change tells its record and answers, or the refusal that stopped it before it wrote
// anything.
struct Decided {
  std::string action;   // e.g. "title.grant"
  std::string subject;  // e.g. "title:3"
  nlohmann::json detail = nlohmann::json::object();
  nlohmann::json answer = {{"ok", true}};
};
using Outcome = std::variant<Decided, Refusal>;

// Runs `change` (Connection& -> result<Outcome>) and records the caller's decision, in one
// transaction; a refusal writes nothing and is answered as it is.
template <class Change>
cv::result<Reply> decide(Content& content, const Call& call, Change change);

// The id of the caller's record: "<kind>:<id>".
std::string subject_of(std::string_view kind, std::int64_t id);

cv::status record_caller_decision(Connection& conn, const Call& call, const Decided& decided, std::int64_t now);

template <class Change>
cv::result<Reply> decide(Content& content, const Call& call, Change change) {
  std::optional<Refusal> refused;
  nlohmann::json answer;
  const std::int64_t now = content.services.clock.now_ms();
  auto done = content.services.db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      cv::result<Outcome> outcome = change(conn, now);
      if (!outcome) return cv::fail(outcome.error());
      if (auto* refusal = std::get_if<Refusal>(&*outcome)) {
        refused = std::move(*refusal);
        return cv::ok();
      }
      const auto& decided = std::get<Decided>(*outcome);
      answer = decided.answer;
      return record_caller_decision(conn, call, decided, now);
    });
  });
  if (!done) return cv::fail(done.error());
  if (refused) return Reply(*refused);
  return Reply(answer);
}

}  // namespace cv::service::admin
