#pragma once
// Accounts: registration, e-mail codes, sign-in and sessions. The first feature; every other
// feature's tables may refer to its users.
#include "service/core/migrations.hpp"
#include "service/core/options.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::account {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

// The administrator that exists only when the service is started with a password for it.
constexpr std::string_view seeded_admin_email = "admin@corvel.local";
constexpr std::string_view seeded_admin_username = "admin";
// Creates that account, or gives it this password again; checked by the sign-up rules.
cv::status seed_admin(Database& db, std::string_view password);
// At start-up: seeds the administrator when the options name a password file.
cv::status start(Database& db, const Options& opts);

}  // namespace cv::service::account
