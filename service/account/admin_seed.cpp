/*
 * Puts the administrator account in place at start-up from a password kept in a file. The start
 * function reads the file and hands its text to seed_admin, which checks the text, compares it
 * with the stored hash and so decides whether old sessions survive. Nothing is written before
 * put_admin, so a failure on the way leaves the account as it was.
 */
#include <fstream>
#include <iterator>

#include "service/account/feature.hpp"
#include "service/account/account_rules.hpp"
#include "service/account/account_store.hpp"
#include "service/core/passwords.hpp"

namespace cv::service::account {
namespace {

cv::result<std::string> read_password_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return cv::fail("cannot read the administrator password file " + file.string());
  std::string text(std::istreambuf_iterator<char>(in), {});
  // An editor's final line break is not part of the password.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

cv::status seed_admin(Database& db, std::string_view password) {
  if (!valid_password(password)) {
    return cv::fail("the administrator password must be 6 to 128 printable ASCII characters without spaces");
  }
  AccountStore store(db);
  auto existing = store.find_by_email(seeded_admin_email);
  // Two layers: the outer result fails when the look-up itself failed, while an empty inner value
  // only means that the account does not exist yet.
  if (!existing) return cv::fail(existing.error());
  // The same password again keeps the administrator signed in; a new one ends the old sessions.
  if (*existing && password_matches((*existing)->password_hash, password, account_password_cost)) {
    // The stored hash is written back unchanged, since hashing the same password again would give
    // other text under a new salt.
    return store.put_admin(
        {std::string(seeded_admin_username), std::string(seeded_admin_email), (*existing)->password_hash},
        AdminSessions::keep);
  }
  auto hash = hash_password(password, account_password_cost);
  if (!hash) return cv::fail(hash.error());
  return store.put_admin({std::string(seeded_admin_username), std::string(seeded_admin_email), *hash},
                         AdminSessions::end);
}

cv::status start(Database& db, const Options& opts) {
  // Without a file, an administrator from an earlier start is left untouched.
  if (opts.admin_password_file.empty()) return cv::ok();
  auto password = read_password_file(opts.admin_password_file);
  if (!password) return cv::fail(password.error());
  return seed_admin(db, *password);
}

}  // namespace cv::service::account
