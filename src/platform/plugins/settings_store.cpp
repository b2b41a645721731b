/*
 * Keeps one JSON object in memory and writes it back to its file as a whole. Each change goes
 * through changed(), which starts a timer unless one is running; the timer, an explicit save or
 * the destructor then writes the values. A non-zero timer_ is the mark that a delayed write is
 * due, so reading the file again and saving both clear it first.
 */
#include "src/platform/plugins/settings_store.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>

#include "src/platform/json_file.hpp"

namespace cv {
namespace fs = std::filesystem;

namespace {

// The first free name for a damaged copy: "<file>.corrupt", then ".corrupt.1", ".corrupt.2"...
// so an earlier copy is never overwritten.
fs::path free_corrupt_name(const fs::path& file) {
  const fs::path first = fs::path(file) += ".corrupt";
  fs::path candidate = first;
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link also counts as a taken name.
  for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)); ++n)
    candidate = fs::path(first) += "." + std::to_string(n);
  return candidate;
}

}  // namespace

// The length 3 given with the refused characters keeps the zero byte among them; without it the
// text would end before that byte.
result<fs::path> store_file(const fs::path& folder, std::string_view name) {
  // The shell keeps its own files (a leading dot) in the same folder.
  const bool plain = !name.empty() && !name.starts_with('.') &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  if (!plain) return fail("store path must be a plain file name not starting with a dot: " + std::string(name));
  return folder / fs::path(std::string(name));
}

SettingsStore::SettingsStore(fs::path file, StoreWarning warn, std::chrono::milliseconds delay)
    : file_(std::move(file)), warn_(std::move(warn)), delay_(delay) {}

result<std::unique_ptr<SettingsStore>> SettingsStore::open(fs::path file, StoreWarning warn,
                                                           std::chrono::milliseconds delay) {
  // The constructor is private, so make_unique cannot be used here. The store is handed out only
  // after its first load succeeded.
  std::unique_ptr<SettingsStore> store(new SettingsStore(std::move(file), std::move(warn), delay));
  if (auto loaded = store->reload(); !loaded) return fail(loaded.error());
  return store;
}

SettingsStore::~SettingsStore() {
  // Saving also removes the timer, whose callback holds a bare pointer to this object.
  if (timer_) save_pending();
}

status SettingsStore::reload() {
  // A delayed write left running would replace the file with the values held here after it was
  // read again.
  stop_timer();
  values_ = nlohmann::json::object();
  auto content = read_json_file(file_);
  if (!content) return fail(content.error());
  if (!*content) return ok();
  if ((*content)->is_object()) {
    values_ = std::move(**content);
    return ok();
  }
  const fs::path kept = free_corrupt_name(file_);
  if (g_rename(file_.c_str(), kept.c_str()) != 0)
    return fail("cannot set aside damaged " + file_.string() + ": " + g_strerror(errno));
  warn_(file_.string() + " is not a JSON object; kept as " + kept.string() + " and started empty");
  return ok();
}

void SettingsStore::set(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  changed();
}

bool SettingsStore::erase(const std::string& key) {
  // Erasing a missing key changes nothing, so it starts no write.
  const bool had = values_.erase(key) > 0;
  if (had) changed();
  return had;
}

void SettingsStore::clear() {
  values_ = nlohmann::json::object();
  changed();
}

status SettingsStore::save() {
  stop_timer();
  return write_json_file(file_, values_);
}

void SettingsStore::changed() {
  // The running timer is not restarted, so steady changes cannot put off the write: with a 100 ms
  // delay, changes at 0, 40 and 90 ms are written together at about 100 ms.
  if (timer_) return;
  timer_ = g_timeout_add(
      static_cast<guint>(delay_.count()),
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<SettingsStore*>(data);
        // Cleared before saving, so that stop_timer() does not remove the source that the return
        // value below ends.
        self->timer_ = 0;
        self->save_pending();
        return G_SOURCE_REMOVE;
      },
      this);
}

void SettingsStore::save_pending() {
  if (auto saved = save(); !saved) warn_("settings not saved: " + saved.error());
}

void SettingsStore::stop_timer() {
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
}

}  // namespace cv
