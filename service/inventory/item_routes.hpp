#pragma once
// The signed-in user's own inventory: read, set, adjust, remove and register a trade. Every
// change answers the quantities it left.
#include "service/core/call.hpp"
#include "service/core/clock.hpp"
#include "service/core/reply.hpp"
#include "service/inventory/inventory_store.hpp"

namespace cv::service::inventory {

struct Inventory {
  InventoryStore store;
  Clock& clock;
};

// {items: [{name, qty}]}
cv::result<Reply> on_list(Inventory& inventory, Call& call);
// {name, quantity} -> {name, qty}; 0 removes.
cv::result<Reply> on_set(Inventory& inventory, Call& call);
// {name, delta} -> {name, qty}
cv::result<Reply> on_adjust(Inventory& inventory, Call& call);
// {name} -> {name, qty: 0}, whether or not it was held.
cv::result<Reply> on_remove(Inventory& inventory, Call& call);
// {items: [{name, delta}]} -> {kinds, totalDelta, items}
cv::result<Reply> on_batch(Inventory& inventory, Call& call);

}  // namespace cv::service::inventory
