/*
 * Answers the inventory requests of the signed-in user. Set, adjust and remove share change_one,
 * which reads the body, checks the name and runs one rule inside the store's update; a trade does
 * the same with many rows. Bad input and refusals become replies, while a failed store call is
 * returned as an error. The user id is taken from the call and not from the body.
 */
#include "service/inventory/item_routes.hpp"

#include <algorithm>

#include "service/core/request.hpp"
#include "service/inventory/inventory_json.hpp"

namespace cv::service::inventory {
namespace {

using Rule = Verdict (*)(Holding&, std::int64_t);

// The change of one name, its body read: {name} and, for a rule, the amount under `key`.
cv::result<Reply> change_one(Inventory& inventory, Call& call, std::string_view key, Rule rule) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto name = name_from_json(*body);
  if (!name) return Reply(bad_input(name.error()));
  // Checked before the store is called, so a missing or overlong name opens no transaction.
  if (auto bad = check_name(*name)) return Reply(*bad);
  std::int64_t amount = 0;
  // An empty key means that the body carries no amount; it stays 0, which set_quantity treats as
  // removal.
  if (!key.empty()) {
    auto read = integer_field(*body, key);
    if (!read) return Reply(bad_input(read.error()));
    amount = *read;
  }
  // Exactly one name goes in, so exactly one holding comes back and front() is valid both in the
  // rule and in the answer.
  auto decided = inventory.store.update(call.user().user_id, {*name}, inventory.clock.now_ms(),
                                        [&](std::vector<Holding>& items) { return rule(items.front(), amount); });
  if (!decided) return cv::fail(decided.error());
  if (decided->refusal) return Reply(*decided->refusal);
  return Reply(holding_json(decided->after.front()));
}

}  // namespace

cv::result<Reply> on_list(Inventory& inventory, Call& call) {
  auto items = inventory.store.list(call.user().user_id);
  if (!items) return cv::fail(items.error());
  return Reply(list_json(*items));
}

cv::result<Reply> on_set(Inventory& inventory, Call& call) {
  return change_one(inventory, call, "quantity", set_quantity);
}

cv::result<Reply> on_adjust(Inventory& inventory, Call& call) {
  return change_one(inventory, call, "delta", adjust);
}

// Setting 0, read from the body like every change.
cv::result<Reply> on_remove(Inventory& inventory, Call& call) {
  return change_one(inventory, call, "", set_quantity);
}

cv::result<Reply> on_batch(Inventory& inventory, Call& call) {
  auto rows = read_body(call, trade_rows_from_json);
  if (!rows) return Reply(bad_input(rows.error()));
  // trade checks the size again, but only after the holdings are loaded; checking here keeps the
  // loop below to six rows.
  if (auto bad = check_trade_size(*rows)) return Reply(*bad);
  std::vector<std::string> names;
  for (const auto& row : *rows) {
    // The store needs distinct names, while the rows stay whole for the rule: two rows of one
    // name, 2 and 3, load one holding and add 5 to it.
    if (std::find(names.begin(), names.end(), row.name) == names.end()) names.push_back(row.name);
  }
  auto decided = inventory.store.update(call.user().user_id, names, inventory.clock.now_ms(),
                                        [&](std::vector<Holding>& items) { return trade(items, *rows); });
  if (!decided) return cv::fail(decided.error());
  if (decided->refusal) return Reply(*decided->refusal);
  return Reply(trade_json(decided->after, *rows));
}

}  // namespace cv::service::inventory
