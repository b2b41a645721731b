#pragma once
// What the market routes share for the service's life, and the steps many of them take:
// settling what time has decided, telling users' pages, reading presence and prices.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/core/services.hpp"
#include "service/team/notification_store.hpp"
#include "service/trade/market_json.hpp"

namespace cv::service::trade {

// Something to tell a user once the change that caused it has committed.
struct Notice {
  std::int64_t user;
  std::string event;  // "notification" or "trade_watch"
  team::NewNotification item;
  std::string slug;
};

struct Market {
  explicit Market(Services& s) : services(s), notifications(s.db) {}

  Services& services;
  team::NotificationStore notifications;

  // The stand-in outside quote of an item, in platinum (0 when there is none), read on the
  // connection the caller already holds.
  double price_of(Connection& conn, const std::string& slug) const;
  // How a trader appears to others: their own status while they hold a page open.
  std::string presence_of(const Trader& trader) const;
  OrderView view_for(std::int64_t viewer) const;
};

// Settles every claim past its deadline as a deal and tells of orders that turned public.
// Every market route calls it first, so what a page reads is what the clock says.
cv::status settle_due(Market& market);

// Sends the notices, after the commit that caused them.
void tell(Market& market, const std::vector<Notice>& notices);

// The "trade" notification of a change, for one user, with a link to the item.
Notice trade_notice(std::int64_t user, std::string title, std::string body, const std::string& slug);

// Unit tax in credits, and whether it is an estimate, for an item of this rarity.
nlohmann::json tax_json(const std::string& rarity);

}  // namespace cv::service::trade
