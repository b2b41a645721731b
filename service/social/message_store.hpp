#pragma once
// Direct messages between two users: SQL only, plain records in, results out. A conversation
// is the pair, seen from one of its users; what that user cleared is gone from their view only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "service/core/database.hpp"
#include "service/core/reply.hpp"
#include "service/social/social_model.hpp"

namespace cv::service::social {

struct Conversation {
  std::int64_t me;
  std::int64_t peer;
};

struct MessagePage {
  std::vector<DirectMessage> messages;  // oldest first
  bool has_more = false;
};

struct RecallOutcome {
  bool found = false;
  Verdict refusal;
};

class MessageStore {
 public:
  explicit MessageStore(Database& db) : db_(db) {}

  // The newest `limit` messages the user still sees, older than `before` when given.
  cv::result<MessagePage> page(const Conversation& conversation, std::optional<std::int64_t> before, int limit);
  cv::result<DirectMessage> add(const Conversation& conversation, const std::string& body, std::int64_t now);
  // Marks the peer's messages read; answers how many were unread.
  cv::result<std::int64_t> mark_read(const Conversation& conversation, std::int64_t now);
  // Recalls a message of the conversation if `allowed` lets the caller.
  cv::result<RecallOutcome> recall(const Conversation& conversation, std::int64_t message_id,
                                   const std::function<Verdict(const DirectMessage&)>& allowed);
  // Everything up to now leaves the user's view.
  cv::status clear(const Conversation& conversation);
  // A message of the conversation, seen or cleared alike (for reports).
  cv::result<std::optional<DirectMessage>> find(const Conversation& conversation, std::int64_t message_id);

 private:
  Database& db_;
};

}  // namespace cv::service::social
