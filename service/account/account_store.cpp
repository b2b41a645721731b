/*
 * Keeps users, mailed codes and wrong-guess counts in the database. Codes follow one path:
 * put_code stores a digest, use_code judges a guess against it and counts the wrong ones, and
 * with_code runs the change that a code unlocks in the same transaction. A clash or a refused code
 * is an ordinary result, which lets the transaction commit what it has written; cv::fail is kept
 * for errors that should undo it.
 */
#include "service/account/account_store.hpp"

#include <tuple>

#include "service/account/account_rules.hpp"
#include "service/core/sessions.hpp"

namespace cv::service::account {
namespace {

// A code stops working after this many wrong guesses, so six digits cannot be walked.
constexpr std::int64_t max_code_attempts = 5;

// The column order must match UserRow and the bindings in login_of. The text runs on through FROM,
// so a caller adds just its WHERE.
constexpr std::string_view user_columns =
    "id, username, name, email, email_verified, role, manual_status, password_hash FROM users";

using UserRow =
    std::tuple<std::int64_t, std::string, std::string, std::string, bool, std::string, std::string, std::string>;

// Takes the row by value so that its strings can be moved into the record.
StoredLogin login_of(UserRow row) {
  auto& [id, username, name, email, verified, role, status, hash] = row;
  return {
      User{id, std::move(username), std::move(name), std::move(email), verified, std::move(role), std::move(status)},
      std::move(hash)};
}

template <class Key>
cv::result<std::optional<StoredLogin>> find_where(Database& db, std::string_view where, const Key& key) {
  // `where` becomes part of the SQL text, so it must be a fixed condition with one placeholder;
  // the value itself is bound through `key`.
  auto row = db.with([&](Connection& conn) {
    return conn.row<UserRow>("SELECT " + std::string(user_columns) + " WHERE " + std::string(where), key);
  });
  if (!row) return cv::fail(row.error());
  // No matching user is a success holding an empty optional, which callers must tell apart from a
  // database error.
  if (!*row) return std::optional<StoredLogin>{};
  return std::optional<StoredLogin>{login_of(std::move(**row))};
}

// These words are stored in the tables, and create() writes 'verify' directly in its SQL, so
// changing one here would part it from existing rows and from that query.
std::string_view purpose_name(CodePurpose purpose) {
  switch (purpose) {
    case CodePurpose::verify:
      return "verify";
    case CodePurpose::reset:
      return "reset";
    case CodePurpose::change:
      break;
  }
  return "change";
}

// A new code takes the place of the old one for the same purpose and starts with 0 attempts. The
// daily count in code_guesses is left as it is.
cv::status put_code(Connection& conn, std::int64_t user_id, CodePurpose purpose, const IssuedCode& code) {
  return conn.exec(
      "INSERT OR REPLACE INTO email_codes (user_id, purpose, code_hash, expires_at, attempts) VALUES (?, ?, ?, ?, 0)",
      user_id, purpose_name(purpose), code.digest, code.expires_at);
}

cv::result<CodeGuesses> guesses_of(Connection& conn, std::int64_t user_id, CodePurpose purpose) {
  auto row = conn.row<std::tuple<std::int64_t, std::int64_t>>(
      "SELECT window_start, wrong FROM code_guesses WHERE user_id = ? AND purpose = ?", user_id, purpose_name(purpose));
  if (!row) return cv::fail(row.error());
  // No row means no wrong guess yet; the zero count makes code_guess_wait answer 0.
  if (!*row) return CodeGuesses{};
  return CodeGuesses{std::get<0>(**row), std::get<1>(**row)};
}

// Raises two counts: the daily one, which outlives the code, and the attempts of the code itself.
// Call it inside a transaction so that they move together.
cv::status count_wrong_guess(Connection& conn, std::int64_t user_id, CodePurpose purpose, std::int64_t now) {
  auto guesses = guesses_of(conn, user_id, purpose);
  if (!guesses) return cv::fail(guesses.error());
  CodeGuesses counted = with_wrong_guess(*guesses, now);
  auto kept =
      conn.exec("INSERT OR REPLACE INTO code_guesses (user_id, purpose, window_start, wrong) VALUES (?, ?, ?, ?)",
                user_id, purpose_name(purpose), counted.window_start, counted.wrong);
  if (!kept) return kept;
  return conn.exec("UPDATE email_codes SET attempts = attempts + 1 WHERE user_id = ? AND purpose = ?", user_id,
                   purpose_name(purpose));
}

// `keep` lets a page confirm a code that the user will submit again with the actual change;
// `use_up` is for the change itself.
enum class OnMatch { keep, use_up };

// Inside a transaction: counts a wrong guess, and uses the code up when it matches and `on_match`
// says so.
cv::result<CodeCheck> use_code(Connection& conn, std::int64_t user_id, CodePurpose purpose, std::string_view digest,
                               std::int64_t now, OnMatch on_match) {
  auto guesses = guesses_of(conn, user_id, purpose);
  if (!guesses) return cv::fail(guesses.error());
  // The lock is tested before the code is read, so during it even the right code answers `locked`,
  // and neither count moves.
  if (code_guess_wait(*guesses, now) > 0) return CodeCheck::locked;
  auto live = conn.row<std::tuple<std::string, std::int64_t, std::int64_t>>(
      "SELECT code_hash, expires_at, attempts FROM email_codes WHERE user_id = ? AND purpose = ?", user_id,
      purpose_name(purpose));
  if (!live) return cv::fail(live.error());
  if (!*live) return CodeCheck::expired;
  auto& [stored, expires_at, attempts] = **live;
  // With attempts at 4 a guess is still compared; if wrong, it raises them to 5, and the next try
  // answers `expired` even with the right code. A code whose expires_at equals now has already run
  // out.
  bool usable = expires_at > now && attempts < max_code_attempts;
  if (usable && stored != digest) {
    // If the guess cannot be counted the whole call fails, so `wrong` is not reported for an
    // uncounted guess.
    if (auto counted = count_wrong_guess(conn, user_id, purpose, now); !counted) return cv::fail(counted.error());
    return CodeCheck::wrong;
  }
  if (usable && on_match == OnMatch::keep) return CodeCheck::accepted;
  // Reached by a match that is to be used up and by a dead code in either mode, so check_code also
  // clears dead rows. `usable` was worked out before the delete and still tells the two apart.
  auto used = conn.exec("DELETE FROM email_codes WHERE user_id = ? AND purpose = ?", user_id, purpose_name(purpose));
  if (!used) return cv::fail(used.error());
  return usable ? CodeCheck::accepted : CodeCheck::expired;
}

// Runs `then` in the same transaction as an accepted code, so neither happens without the other.
template <class Then>
cv::result<CodeCheck> with_code(Database& db, std::int64_t user_id, CodePurpose purpose, std::string_view digest,
                                std::int64_t now, Then then) {
  // Declared outside because the transaction hands back just a status; the verdict leaves through
  // this variable.
  CodeCheck check = CodeCheck::expired;
  auto done = db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto used = use_code(conn, user_id, purpose, digest, now, OnMatch::use_up);
      if (!used) return cv::fail(used.error());
      check = *used;
      // A refused code returns ok so that the count made by use_code is committed; a failure here
      // would roll it back and the guess would cost nothing. If `then` fails, the code's deletion
      // is undone with it and the user can try again.
      return check == CodeCheck::accepted ? then(conn) : cv::ok();
    });
  });
  if (!done) return cv::fail(done.error());
  return check;
}

}  // namespace

cv::result<std::optional<User>> AccountStore::find(std::int64_t id) {
  auto found = find_where(db_, "id = ?", id);
  if (!found) return cv::fail(found.error());
  if (!*found) return std::optional<User>{};
  return std::optional<User>{std::move((*found)->user)};
}

cv::result<std::optional<StoredLogin>> AccountStore::find_by_email(std::string_view email) {
  return find_where(db_, "email = ?", email);
}

cv::result<std::pair<Clash, std::int64_t>> AccountStore::create(const NewUser& user, const IssuedCode& code,
                                                                std::int64_t now) {
  // On a clash the id stays 0; callers should look at the first member before using the second.
  std::pair<Clash, std::int64_t> outcome{Clash::none, 0};
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // An unverified row lives as long as its code: after that its address and game ID are free.
      auto expired = conn.exec(
          "DELETE FROM users WHERE email_verified = 0 AND (email = ? OR username = ?) AND NOT EXISTS"
          " (SELECT 1 FROM email_codes c WHERE c.user_id = users.id AND c.purpose = 'verify' AND c.expires_at > ?)",
          user.email, user.username, now);
      if (!expired) return expired;
      // After the clean-up, a row under this address is either verified, which blocks the
      // registration, or pending with a live code, which is taken over below.
      auto holder =
          conn.row<std::tuple<std::int64_t, bool>>("SELECT id, email_verified FROM users WHERE email = ?", user.email);
      if (!holder) return cv::fail(holder.error());
      if (*holder && std::get<1>(**holder)) {
        outcome.first = Clash::email;
        // Ends the transaction normally, so the removal of expired rows above is kept although the
        // registration is refused.
        return cv::ok();
      }
      // 0 stands for no pending row. Leaving the pending row out of the name check lets someone
      // register again with the same address and game ID without clashing with themselves.
      const std::int64_t pending_id = *holder ? std::get<0>(**holder) : 0;
      auto name_taken =
          conn.value<std::int64_t>("SELECT id FROM users WHERE username = ? AND id != ?", user.username, pending_id);
      if (!name_taken) return cv::fail(name_taken.error());
      if (*name_taken) {
        outcome.first = Clash::username;
        return cv::ok();
      }
      // Whoever registers an unverified address again replaces what was pending, so only the
      // one who reads the newest code decides the password.
      auto kept = pending_id ? conn.exec("UPDATE users SET username = ?, name = ?, password_hash = ? WHERE id = ?",
                                         user.username, user.username, user.password_hash, pending_id)
                             : conn.exec("INSERT INTO users (username, name, email, password_hash) VALUES (?, ?, ?, ?)",
                                         user.username, user.username, user.email, user.password_hash);
      if (!kept) return kept;
      // last_insert_id belongs to the INSERT branch; after an UPDATE it would not name this row,
      // so the pending id is used.
      outcome.second = pending_id ? pending_id : conn.last_insert_id();
      // Written in the same transaction as the user, because an unverified row without a live code
      // counts as expired and the next registration could delete it.
      return put_code(conn, outcome.second, CodePurpose::verify, code);
    });
  });
  if (!done) return cv::fail(done.error());
  return outcome;
}

cv::status AccountStore::issue_code(std::int64_t user_id, CodePurpose purpose, const IssuedCode& code) {
  return db_.with([&](Connection& conn) { return put_code(conn, user_id, purpose, code); });
}

cv::result<CodeCheck> AccountStore::check_code(std::int64_t user_id, CodePurpose purpose, std::string_view code_digest,
                                               std::int64_t now) {
  CodeCheck check = CodeCheck::expired;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // This needs a transaction although it only checks: a wrong guess writes two counts, and a
      // dead code is deleted.
      auto checked = use_code(conn, user_id, purpose, code_digest, now, OnMatch::keep);
      if (!checked) return cv::fail(checked.error());
      check = *checked;
      return cv::ok();
    });
  });
  if (!done) return cv::fail(done.error());
  return check;
}

cv::result<std::int64_t> AccountStore::code_guess_wait(std::int64_t user_id, CodePurpose purpose, std::int64_t now) {
  auto guesses = db_.with([&](Connection& conn) { return guesses_of(conn, user_id, purpose); });
  if (!guesses) return cv::fail(guesses.error());
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return account::code_guess_wait(*guesses, now);
}

cv::result<CodeCheck> AccountStore::verify_email(std::int64_t user_id, std::string_view code_digest, std::int64_t now) {
  return with_code(db_, user_id, CodePurpose::verify, code_digest, now, [&](Connection& conn) {
    return conn.exec("UPDATE users SET email_verified = 1 WHERE id = ?", user_id);
  });
}

cv::result<CodeCheck> AccountStore::reset_password(std::int64_t user_id, std::string_view code_digest,
                                                   std::string_view password_hash, std::int64_t now) {
  return with_code(db_, user_id, CodePurpose::reset, code_digest, now, [&](Connection& conn) -> cv::status {
    auto stored = conn.exec("UPDATE users SET password_hash = ? WHERE id = ?", password_hash, user_id);
    if (!stored) return stored;
    // Ending the sessions belongs to the same transaction, so a new password is not stored while
    // sessions opened under the old one live on.
    return Sessions::end_all(conn, user_id);
  });
}

cv::result<CodeCheck> AccountStore::change_password(std::int64_t user_id, std::string_view code_digest,
                                                    std::string_view password_hash, std::int64_t kept_session,
                                                    std::int64_t now) {
  return with_code(db_, user_id, CodePurpose::change, code_digest, now, [&](Connection& conn) -> cv::status {
    auto stored = conn.exec("UPDATE users SET password_hash = ? WHERE id = ?", password_hash, user_id);
    if (!stored) return stored;
    // The session making the change stays signed in. If `kept_session` is not one of this user's
    // sessions, all of them end.
    return conn.exec("DELETE FROM sessions WHERE user_id = ? AND id != ?", user_id, kept_session);
  });
}

cv::result<std::optional<StoredLogin>> AccountStore::find_login(std::int64_t id) {
  return find_where(db_, "id = ?", id);
}

// Stores the word as given; manual_status_from_json is where the three accepted values are
// enforced.
cv::status AccountStore::set_manual_status(std::int64_t user_id, std::string_view status) {
  return db_.with(
      [&](Connection& conn) { return conn.exec("UPDATE users SET manual_status = ? WHERE id = ?", status, user_id); });
}

cv::status AccountStore::put_admin(const NewUser& admin, AdminSessions sessions) {
  return db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // The administrator's own row is left out by its address, so running this again does not
      // take its game ID for someone else's.
      auto holder = conn.value<std::int64_t>("SELECT id FROM users WHERE username = ? AND email != ?", admin.username,
                                             admin.email);
      if (!holder) return cv::fail(holder.error());
      const std::string& name = *holder ? admin.email : admin.username;
      // An existing account with this address is promoted in place: game ID, hash, verified mark
      // and role are overwritten, while its `name` and id stay.
      auto put = conn.exec(
          "INSERT INTO users (username, name, email, password_hash, email_verified, role)"
          " VALUES (?, ?, ?, ?, 1, 'admin') ON CONFLICT (email) DO UPDATE SET username = excluded.username,"
          " password_hash = excluded.password_hash, email_verified = 1, role = 'admin'",
          name, name, admin.email, admin.password_hash);
      if (!put) return put;
      if (sessions == AdminSessions::keep) return cv::ok();
      // The id is looked up by address because the statement above may have updated a row instead
      // of inserting one, and last_insert_id would not name it then.
      auto id = conn.value<std::int64_t>("SELECT id FROM users WHERE email = ?", admin.email);
      if (!id) return cv::fail(id.error());
      return Sessions::end_all(conn, id->value_or(0));
    });
  });
}

}  // namespace cv::service::account
