/*
 * Looks up the user and the friends concerned, then sends each friend a frame. The online state is
 * read from the presence counts during the call, so a stream must be counted before its change is
 * announced.
 */
#include "service/social/presence_news.hpp"

#include "service/social/social_json.hpp"

namespace cv::service::social {

cv::status announce_presence(Social& social, std::int64_t user) {
  auto person = social.friends.person(user);
  if (!person) return cv::fail(person.error());
  // A user without a person record is no error: nobody is told anything.
  if (!*person) return cv::ok();
  auto friends = social.friends.friend_ids(user);
  if (!friends) return cv::fail(friends.error());
  nlohmann::json frame = presence_json(**person, social.presence.online(user));
  for (std::int64_t id : *friends) tell(social, id, "friend_presence", frame);
  return cv::ok();
}

cv::status announce_arrival(Social& social, std::int64_t user) {
  auto person = social.friends.person(user);
  if (!person) return cv::fail(person.error());
  if (!*person) return cv::ok();
  auto watchers = social.friends.watchers(user);
  if (!watchers) return cv::fail(watchers.error());
  for (std::int64_t id : *watchers) tell(social, id, "friend_online", user_ref_json(**person));
  return announce_presence(social, user);
}

}  // namespace cv::service::social
