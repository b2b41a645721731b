#include "service/account/feature.hpp"
#include "service/account/passwords.hpp"
#include "service/account/rules.hpp"
#include "service/account/store.hpp"

namespace cv::service::account {

cv::status seed_admin(Database& db, std::string_view password) {
  if (!valid_new_account_password(password)) {
    return cv::fail("the administrator password must be 6 to 128 printable ASCII characters without spaces");
  }
  auto hash = hash_password(password);
  if (!hash) return cv::fail(hash.error());
  AccountStore store(db);
  return store.put_admin({std::string(seeded_admin_username), std::string(seeded_admin_email), *hash});
}

}  // namespace cv::service::account
