/*
 * Exercises a JSON key-value store kept in one file: which names it may have, when changes reach
 * the disk, and what happens to content it cannot use. The fixture opens stores on one path in a
 * scratch folder and collects their warnings, so a test can close a store, open another on the
 * same file and compare the two. Writes are delayed and need the main loop to run, unless save is
 * called or the store is destroyed.
 */
#include "src/platform/plugins/settings_store.hpp"

#include <gtest/gtest.h>

#include "tests/platform/main_loop.hpp"
#include "tests/platform/scratch.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class StoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<cv::SettingsStore> open() {
    auto store = cv::SettingsStore::open(file_, [this](const std::string& m) { warnings_.push_back(m); });
    EXPECT_TRUE(store.ok()) << store.error();
    return store.ok() ? std::move(*store) : nullptr;
  }
  // Parsing is set not to throw, so a missing or broken file gives a discarded value, which fails
  // the comparison instead of aborting the test.
  json on_disk() const { return json::parse(cv_test::read_text(file_), nullptr, false); }

  cv_test::TempDir dir_;
  // The cfg folder does not exist yet, so the first write has to create it. The initialiser reads
  // dir_, which must therefore be declared first.
  fs::path file_ = dir_.path() / "cfg" / "settings.json";
  std::vector<std::string> warnings_;
};

TEST(StoreFile, OnlyPlainFileNamesStayInTheFolder) {
  const fs::path folder = "/cfg/com.corvel.lab";
  EXPECT_EQ(*cv::store_file(folder, "settings.json"), folder / "settings.json");
  EXPECT_EQ(*cv::store_file(folder, "settings..json"), folder / "settings..json");
  // A leading dot would reach the shell's own files in the folder (its window state).
  const std::string names[] = {"",
                               ".",
                               "..",
                               "../settings.json",
                               "a/b.json",
                               "/etc/passwd",
                               "..\\x.json",
                               std::string("a\0b", 3),
                               ".window-state.json",
                               "..settings"};
  for (const auto& name : names) {
    const auto file = cv::store_file(folder, name);
    ASSERT_FALSE(file.ok()) << name;
    EXPECT_EQ(file.error(), "store path must be a plain file name not starting with a dot: " + name);
  }
}

TEST_F(StoreTest, ValuesSurviveSaveAndReload) {
  const json nested = {{"on", true}, {"tones", {"ding", "chime"}}};
  {
    auto store = open();
    store->set("notifyMode", "hidden");
    store->set("sound", nested);
    store->set("nothing", nullptr);
    // A stored null counts as a present value, so erase answers true for it and false for a key
    // that was never set.
    EXPECT_TRUE(store->erase("nothing"));
    EXPECT_FALSE(store->erase("never-set"));
    ASSERT_TRUE(store->save().ok());
  }
  EXPECT_EQ(on_disk(), json({{"notifyMode", "hidden"}, {"sound", nested}}));
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  auto store = open();
  EXPECT_EQ(store->values(), on_disk());
  store->set("notifyMode", "off");
  // Reloading drops the unsaved "off" and brings back "hidden" from the file.
  ASSERT_TRUE(store->reload().ok());
  EXPECT_EQ(store->values()["notifyMode"], "hidden");
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoreTest, ChangesCloseTogetherAreWrittenInOneGo) {
  auto store = open();
  store->set("a", 1);
  store->set("b", 2);
  EXPECT_FALSE(fs::exists(file_));  // nothing written yet
  cv_test::spin_for(250);
  // The first write already holds both changes.
  EXPECT_EQ(on_disk(), json({{"a", 1}, {"b", 2}}));
  store->clear();
  cv_test::spin_for(250);
  EXPECT_EQ(on_disk(), json::object());
}

TEST_F(StoreTest, PendingChangesAreWrittenWhenTheStoreCloses) {
  // The returned store is a temporary destroyed at the end of this statement, and its destructor
  // does the write.
  open()->set("closeAction", "tray");
  EXPECT_EQ(on_disk(), json({{"closeAction", "tray"}}));
}

TEST_F(StoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  for (const char* damaged : {"{\"a\": 1", "[1, 2]", "", "\"text\""}) {
    // Without this removal the second pass would find the name taken, and its copy would get a
    // numbered suffix instead. Appending with += works on a temporary copy, so file_ is unchanged.
    fs::remove(fs::path(file_) += ".corrupt");
    cv_test::write_text(file_, damaged);
    warnings_.clear();
    auto store = open();
    EXPECT_EQ(store->values(), json::object()) << damaged;
    EXPECT_EQ(cv_test::read_text(fs::path(file_) += ".corrupt"), damaged);
    ASSERT_EQ(warnings_.size(), 1u) << damaged;
    EXPECT_NE(warnings_[0].find("settings.json.corrupt"), std::string::npos) << warnings_[0];
  }
}

TEST_F(StoreTest, EachDamagedFileKeepsItsOwnCopy) {
  const std::string damaged[] = {"first {", "second [", "third \""};
  for (const auto& text : damaged) {
    cv_test::write_text(file_, text);
    open();
  }
  EXPECT_EQ(cv_test::read_text(fs::path(file_) += ".corrupt"), damaged[0]);
  EXPECT_EQ(cv_test::read_text(fs::path(file_) += ".corrupt.1"), damaged[1]);
  EXPECT_EQ(cv_test::read_text(fs::path(file_) += ".corrupt.2"), damaged[2]);
  EXPECT_NE(warnings_.back().find("settings.json.corrupt.2"), std::string::npos) << warnings_.back();
}

TEST_F(StoreTest, UnreadableFileIsAnErrorNotAnEmptyStore) {
  fs::create_directories(file_);  // a folder where the file belongs
  // A failed read must not pass for damaged content, or the store would start empty over settings
  // that may still be there.
  const auto store = cv::SettingsStore::open(file_, [](const std::string&) {});
  EXPECT_FALSE(store.ok());
}

}  // namespace
