#pragma once
// Friendships, their requests and what each side keeps (group, watch), and the rows of the
// friends snapshot: SQL only, plain records in, results out. A decision that depends on the
// stored state is taken while the connection is held, so two requests cannot both pass it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/social/social_model.hpp"
#include "service/social/social_rules.hpp"

namespace cv::service::social {

struct RequestOutcome {
  RequestDecision decision;
  Friendship friendship;  // the new request, or the accepted one
};

struct AcceptOutcome {
  Verdict refusal;
  Friendship friendship;
};

class FriendStore {
 public:
  explicit FriendStore(Database& db) : db_(db) {}

  cv::result<std::optional<Friendship>> find(const std::string& id);
  cv::result<std::optional<Person>> person(std::int64_t user_id);
  // Game IDs compare without regard to letter case.
  cv::result<std::optional<Person>> person_by_username(const std::string& username);

  // Sends a request, or accepts the target's own request, as `decide` says.
  cv::result<RequestOutcome> request(std::int64_t caller, std::int64_t target, std::int64_t now,
                                     const std::function<RequestDecision(const RequestFacts&)>& decide);
  // Accepts a request sent to the caller; nothing when there is none by that id.
  cv::result<std::optional<AcceptOutcome>> accept(std::int64_t caller, const std::string& id, std::int64_t now);
  // Removes the friendship or request of that id if the caller is part of it, answering it;
  // `incoming_only` removes only a request sent to the caller (declining).
  cv::result<std::optional<Friendship>> remove(std::int64_t caller, const std::string& id, bool incoming_only);
  cv::status set_watching(const std::string& id, std::int64_t user, bool on);

  // Accepted friends of the user, and those of them who asked to be told when the user comes online.
  cv::result<std::vector<std::int64_t>> friend_ids(std::int64_t user);
  cv::result<std::vector<std::int64_t>> watchers(std::int64_t user);

  cv::result<std::vector<FriendRow>> friends(std::int64_t user);
  cv::result<std::vector<RequestRow>> requests(std::int64_t user);
  // Players who share the user's open room and are not yet friends or asked.
  cv::result<std::vector<Person>> roommates(std::int64_t user);

 private:
  Database& db_;
};

}  // namespace cv::service::social
