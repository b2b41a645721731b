/*
 * Tests a small key store that keeps each registry-style key as a JSON file, and the start-up step
 * that registers the application's name and icon in it. Backslash-separated key parts become
 * nested folders under a root, and the last part names the file. Registration opens or creates the
 * key and sets its values, so the tests run it against scratch roots and read the result back
 * through a newly opened key. Registration reports no failure to its caller, and a store that
 * cannot be written leaves no file.
 */
#include "src/platform/system/app_identity.hpp"

#include <gtest/gtest.h>

#include "tests/platform/scratch.hpp"

namespace fs = std::filesystem;
using cv_test::TempDir;

namespace {

const cv::AppIdentity kIdentity{
    .id = "com.example.app",
    .display_name = "示例工坊",
    .key_store_folder = "example-keys",
    .registration_key = "Software\\Classes\\AppUserModelId\\com.example.app",
    .log_name = "example",
};

// The last key part keeps its own dots and gains .json at the end, so com.example.app becomes
// com.example.app.json.
fs::path identity_file(const fs::path& root) {
  return root / "Software" / "Classes" / "AppUserModelId" / "com.example.app.json";
}

TEST(KeyStore, KeyPathComponentsBecomeFolders) {
  TempDir root;
  auto key = cv::KeyStore::open_or_create(root.path(), kIdentity.registration_key);
  ASSERT_TRUE(key) << key.error();
  EXPECT_EQ(key->file(), identity_file(root.path()));
  EXPECT_TRUE(fs::exists(key->file()));
  // Opening creates the file at once, but a value that was never set reads as nullopt, not as an
  // empty string.
  EXPECT_EQ(key->get_string("DisplayName"), std::nullopt);
}

TEST(KeyStore, RejectsKeysThatLeaveTheStore) {
  TempDir root;
  // These cover an empty key, a parent step, an empty middle part, a lone dot, a slash inside a
  // part and a trailing backslash, which leaves an empty last part.
  for (const char* key : {"", "Software\\..\\x", "a\\\\b", "a\\.", "a/b\\c", "Software\\"}) {
    EXPECT_FALSE(cv::KeyStore::open_or_create(root.path(), key)) << key;
  }
}

TEST(KeyStore, SetKeepsOtherValuesAndReopenReadsThem) {
  TempDir root;
  auto key = cv::KeyStore::open_or_create(root.path(), "A\\B");
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_string("one", "1"));
  ASSERT_TRUE(key->set_string("two", "二"));
  ASSERT_TRUE(key->set_string("one", "uno"));
  // The first key is still open and no save was called, so this works only if each set_string
  // reaches the file itself.
  auto again = cv::KeyStore::open_or_create(root.path(), "A\\B");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->get_string("one"), "uno");
  EXPECT_EQ(again->get_string("two"), "二");
}

TEST(RegisterAppIdentity, RewritesTheSameDataOnEveryStart) {
  TempDir root;
  cv::register_app_identity(kIdentity, "/opt/corvel/corvel-lab", root.path());
  const std::string first = cv_test::read_text(identity_file(root.path()));
  cv::register_app_identity(kIdentity, "/opt/corvel/corvel-lab", root.path());
  // The comparison is of the whole text, so a changing field or an unstable key order would fail
  // here.
  EXPECT_EQ(cv_test::read_text(identity_file(root.path())), first);
  auto key = cv::KeyStore::open_or_create(root.path(), kIdentity.registration_key);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->get_string("DisplayName"), "示例工坊");
  EXPECT_EQ(key->get_string("IconUri"), "/opt/corvel/corvel-lab");
}

TEST(RegisterAppIdentity, AMovedExecutableUpdatesTheIcon) {
  TempDir root;
  cv::register_app_identity(kIdentity, "/opt/corvel/corvel-lab", root.path());
  cv::register_app_identity(kIdentity, "/home/u/apps/corvel-lab", root.path());
  auto key = cv::KeyStore::open_or_create(root.path(), kIdentity.registration_key);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->get_string("IconUri"), "/home/u/apps/corvel-lab");
}

TEST(RegisterAppIdentity, ReplacesACorruptFileAndBadCharacters) {
  TempDir root;
  for (const char* damage : {"{not json", "[1,2]", "\"text\"", ""}) {
    cv_test::write_text(identity_file(root.path()), damage);
    // The byte 0xFF cannot occur in UTF-8 and so has no place in a JSON string; it is stored as
    // U+FFFD while the rest of the path stays as it was.
    cv::register_app_identity(kIdentity, "/opt/c\xff/corvel-lab", root.path());
    auto key = cv::KeyStore::open_or_create(root.path(), kIdentity.registration_key);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->get_string("DisplayName"), "示例工坊") << damage;
    EXPECT_EQ(key->get_string("IconUri"), "/opt/c\uFFFD/corvel-lab") << damage;
  }
}

TEST(KeyStore, RootIsTheIdentitysFolderInTheUserConfigFolder) {
  EXPECT_EQ(cv::key_store_root(kIdentity), fs::path(g_get_user_config_dir()) / "example-keys");
}

TEST(RegisterAppIdentity, AnUnwritableStoreIsIgnored) {
  TempDir root;
  cv_test::write_text(root.path() / "Software", "a file where a folder belongs");
  cv::register_app_identity(kIdentity, "/opt/corvel/corvel-lab", root.path());
  EXPECT_FALSE(fs::exists(identity_file(root.path())));
}

}  // namespace
