/*
 * Creates users two by two and makes each pair friends through the friend store's request and
 * accept steps. A store error or a refusal is thrown, so no partial list is returned.
 */
#include "bench/user_streams/friend_pairs.hpp"

#include <stdexcept>

#include "service/core/clock.hpp"
#include "service/social/friend_store.hpp"
#include "service/social/social_rules.hpp"

namespace cv_bench {
namespace {

namespace social = cv::service::social;

// Sent and accepted as the pages would, so the rows are the ones the service itself writes.
std::string befriend(social::FriendStore& store, std::int64_t a, std::int64_t b, std::int64_t now) {
  auto requested = store.request(a, b, now, social::decide_request);
  if (!requested) throw std::runtime_error(requested.error());
  if (requested->decision.refusal) throw std::runtime_error("request refused: " + requested->decision.refusal->text);
  auto accepted = store.accept(b, requested->friendship.id, now);
  if (!accepted) throw std::runtime_error(accepted.error());
  // An acceptance can fail in two more ways: an empty answer, or one that carries a refusal.
  if (!*accepted || (*accepted)->refusal) throw std::runtime_error("accepting refused");
  return requested->friendship.id;
}

}  // namespace

std::vector<BefriendedUser> seed_friend_pairs(const std::string& db_path, int count) {
  auto db = open_for_seeding(db_path);
  // An odd count gains one user, 5 becoming 6, so nobody is left without a friend.
  auto users = seed_users(db, count + count % 2);
  social::FriendStore store(db);
  cv::service::Clock clock;
  std::vector<BefriendedUser> pairs;
  for (std::size_t i = 0; i + 1 < users.size(); i += 2) {
    std::string id = befriend(store, users[i].id, users[i + 1].id, clock.now_ms());
    // Pairs are appended in user order, so positions match: entry 4 points to 5 and entry 5 back
    // to 4, both with the same friendship id.
    pairs.push_back({users[i], id, static_cast<int>(i + 1)});
    pairs.push_back({users[i + 1], id, static_cast<int>(i)});
  }
  return pairs;
}

}  // namespace cv_bench
