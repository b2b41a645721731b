#include "service/core/connection.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cv::service {
namespace {

constexpr int busy_wait_ms = 5000;

cv::status narrow_to_owner(int fd, const std::string& file) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return cv::fail("cannot read the mode of " + file + ": " + std::strerror(errno));
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0) return cv::ok();
  if (::fchmod(fd, info.st_mode & S_IRWXU) != 0) {
    return cv::fail("cannot make " + file + " private to its owner: " + std::strerror(errno));
  }
  return cv::ok();
}

// SQLite creates a database with the process umask, which usually lets every local user read
// it, and gives its -wal and -shm files the database's own mode. So the database is created
// owner-only before SQLite opens it, and files left by an earlier run are narrowed the same way.
cv::status make_owner_only(const std::string& path) {
  if (path.empty() || path == ":memory:") return cv::ok();
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    const int flags = O_RDONLY | O_CLOEXEC | (file == path ? O_CREAT : 0);
    const int fd = ::open(file.c_str(), flags, S_IRUSR | S_IWUSR);
    // A file that cannot be opened here is left to SQLite, whose message names the failure.
    if (fd < 0) continue;
    const cv::status narrowed = narrow_to_owner(fd, file);
    ::close(fd);
    if (!narrowed) return narrowed;
  }
  return cv::ok();
}

}  // namespace

cv::result<Connection> Connection::open(const std::string& path) {
  if (auto private_files = make_owner_only(path); !private_files) return cv::fail(private_files.error());
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqlitePtr db(raw);
  if (code != SQLITE_OK) {
    return cv::fail("sqlite open " + path + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)));
  }
  sqlite3_busy_timeout(db.get(), busy_wait_ms);
  Connection conn(std::move(db));
  for (auto pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"}) {
    if (auto done = conn.exec(pragma); !done) return cv::fail(done.error());
  }
  return conn;
}

cv::result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  StatementPtr stmt(raw);
  if (code != SQLITE_OK) return cv::fail(std::string("sqlite prepare: ") + sqlite3_errmsg(db_.get()));
  if (!stmt) return cv::fail("sqlite prepare: empty statement");
  return Statement(db_.get(), std::move(stmt));
}

std::int64_t Connection::changes() const {
  return sqlite3_changes64(db_.get());
}

std::int64_t Connection::last_insert_id() const {
  return sqlite3_last_insert_rowid(db_.get());
}

cv::status Connection::exec_script(std::string_view sql) {
  const char* next = sql.data();
  const char* end = sql.data() + sql.size();
  while (next < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int code = sqlite3_prepare_v2(db_.get(), next, static_cast<int>(end - next), &raw, &tail);
    StatementPtr stmt(raw);
    if (code != SQLITE_OK) return cv::fail(std::string("sqlite prepare: ") + sqlite3_errmsg(db_.get()));
    next = tail;
    if (!stmt) continue;  // trailing white space or a comment
    if (auto done = Statement(db_.get(), std::move(stmt)).run(); !done) return done;
  }
  return cv::ok();
}

cv::status Connection::transaction(const std::function<cv::status()>& body) {
  if (auto begun = exec("BEGIN IMMEDIATE"); !begun) return begun;
  cv::status outcome = cv::ok();
  try {
    outcome = body();
  } catch (...) {
    exec("ROLLBACK");
    throw;
  }
  if (outcome) outcome = exec("COMMIT");
  if (!outcome) exec("ROLLBACK");
  return outcome;
}

}  // namespace cv::service
