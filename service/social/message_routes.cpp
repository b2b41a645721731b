/*
 * Serves the direct messages between two friends. talk_of turns the path into a friendship and a
 * me/peer pair, and the message store then works on that pair. Each handler has to look at the
 * failed result first and the refusal second before it uses the conversation. Pushes about
 * messages go out with tell once the store has succeeded, while typing pings are passed on without
 * being stored.
 */
#include "service/social/message_routes.hpp"

#include "service/core/request.hpp"
#include "service/moderation/restriction.hpp"
#include "service/social/errors.hpp"
#include "service/social/social_json.hpp"
#include "service/social/social_rules.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

constexpr int messages_per_page = 30;

// The caller's conversation with the friend of the path, or why there is none.
struct Talk {
  Friendship friendship;
  Conversation conversation;
  // When set, the two members above are defaults and name no real conversation.
  Verdict refusal;
};

cv::result<Talk> talk_of(Social& social, const Call& call) {
  auto found = friendship_of(social, call);
  if (!found) return cv::fail(found.error());
  if (found->refusal) return Talk{{}, {}, found->refusal};
  std::int64_t me = call.user().user_id;
  // The order matters: the store writes me as the sender and marks the messages of peer as read,
  // so swapping the two would act for the wrong side.
  return Talk{found->friendship, {me, found->friendship.other(me)}, std::nullopt};
}

}  // namespace

// {messages (oldest first), hasMore}; "?before=" the oldest id the page holds.
cv::result<Reply> on_messages(Social& social, Call& call) {
  std::optional<std::int64_t> before;
  // Without "before" the newest page is given. One that does not parse is refused, since treating
  // it as absent would hand out the newest page again.
  if (auto sent = call.query("before")) {
    before = parse_id(*sent);
    if (!before) return Reply(bad_input("消息 ID 无效"));
  }
  auto talk = talk_of(social, call);
  if (!talk) return cv::fail(talk.error());
  if (talk->refusal) return Reply(*talk->refusal);
  auto page = social.messages.page(talk->conversation, before, messages_per_page);
  if (!page) return cv::fail(page.error());
  json messages = json::array();
  for (const auto& message : page->messages) messages.push_back(message_json(message));
  return Reply({{"messages", std::move(messages)}, {"hasMore", page->has_more}});
}

// {message}; the friend's pages get "friend_msg".
cv::result<Reply> on_send(Social& social, Call& call) {
  auto sent = read_body(call, [](const json& body) { return text_field(body, "body"); });
  if (!sent) return Reply(bad_input(sent.error()));
  MessageText text = message_text(*sent);
  if (text.refusal) return Reply(*text.refusal);
  auto talk = talk_of(social, call);
  if (!talk) return cv::fail(talk.error());
  if (talk->refusal) return Reply(*talk->refusal);
  const Conversation& c = talk->conversation;
  // Asked before take_turn, so the attempts of a barred user do not use up a turn.
  auto barred = moderation::check_not_barred(social.services.db, c.me, social.services.clock.now_ms(),
                                             moderation::Activity::direct_message);
  if (!barred) return cv::fail(barred.error());
  if (*barred) return Reply(**barred);
  // The key is the sender alone, so one allowance covers all their conversations; on_typing counts
  // per conversation instead.
  if (auto refused = take_turn(social, social.messages_sent, std::to_string(c.me))) return Reply(*refused);
  // The name is looked up before the message is stored. The other way round, a failed lookup would
  // report an error for a message already kept, and sending again would store it twice.
  auto me = social.friends.person(c.me);
  if (!me) return cv::fail(me.error());
  auto message = social.messages.add(c, text.body, social.services.clock.now_ms());
  if (!message) return cv::fail(message.error());
  json frame = message_json(*message);
  // The push needs the sender's name and the conversation's id beside the message; the reply to
  // the sender carries the message alone. A person that is not found gives an empty name.
  frame.update({{"fromName", *me ? (*me)->name : ""}, {"friendshipId", talk->friendship.id}});
  tell(social, c.peer, "friend_msg", frame);
  return Reply({{"message", message_json(*message)}});
}

cv::result<Reply> on_read(Social& social, Call& call) {
  auto talk = talk_of(social, call);
  if (!talk) return cv::fail(talk.error());
  if (talk->refusal) return Reply(*talk->refusal);
  // How many messages were marked is not passed on: having nothing unread is answered with ok too.
  auto read = social.messages.mark_read(talk->conversation, social.services.clock.now_ms());
  if (!read) return cv::fail(read.error());
  return Reply::ok();
}

// Both sides' pages get "friend_msg_recall".
cv::result<Reply> on_recall(Social& social, Call& call) {
  auto message_id = read_body(call, [](const json& body) { return id_field(body, "messageId"); });
  if (!message_id) return Reply(bad_input(message_id.error()));
  auto talk = talk_of(social, call);
  if (!talk) return cv::fail(talk.error());
  if (talk->refusal) return Reply(*talk->refusal);
  const Conversation& c = talk->conversation;
  std::int64_t now = social.services.clock.now_ms();
  // The store calls this between finding the message and updating it, so the rule judges the
  // stored message and not what the caller claims about it.
  auto outcome = social.messages.recall(c, *message_id, [&](const DirectMessage& message) {
    return may_recall({message.sender_id, message.created_at, message.recalled}, c.me, now);
  });
  if (!outcome) return cv::fail(outcome.error());
  // Has to come before the refusal: an outcome for an unknown id carries none and would otherwise
  // pass as a successful recall.
  if (!outcome->found) return Reply(Refusal{404, std::string(errors::dm_not_found), "消息不存在"});
  if (outcome->refusal) return Reply(*outcome->refusal);
  json frame = {{"id", std::to_string(*message_id)}, {"friendshipId", talk->friendship.id}};
  tell(social, c.peer, "friend_msg_recall", frame);
  // The reply reaches just the page that asked, so the caller's own pages are told as well.
  tell(social, c.me, "friend_msg_recall", frame);
  return Reply::ok();
}

// Clears the caller's own view; the friend's stays.
cv::result<Reply> on_clear(Social& social, Call& call) {
  auto talk = talk_of(social, call);
  if (!talk) return cv::fail(talk.error());
  if (talk->refusal) return Reply(*talk->refusal);
  if (auto cleared = social.messages.clear(talk->conversation); !cleared) return cv::fail(cleared.error());
  return Reply::ok();
}

// The friend's pages get "friend_typing", at most once a second; more pings are dropped.
cv::result<Reply> on_typing(Social& social, Call& call) {
  auto talk = talk_of(social, call);
  if (!talk) return cv::fail(talk.error());
  if (talk->refusal) return Reply(*talk->refusal);
  const Conversation& c = talk->conversation;
  // Sender and conversation together form the key, so typing to one friend does not hold back the
  // ping to another.
  std::string key = std::to_string(c.me) + ":" + talk->friendship.id;
  // A refusal means the ping came too soon. It is dropped and the reply is still ok, so the page
  // has no error to handle.
  if (!take_turn(social, social.typing_pings, key)) {
    tell(social, c.peer, "friend_typing", {{"friendshipId", talk->friendship.id}, {"from", std::to_string(c.me)}});
  }
  return Reply::ok();
}

}  // namespace cv::service::social
