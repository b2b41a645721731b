#include "src/platform/plugins/opener_target.hpp"

#include <gtest/gtest.h>

namespace {

TEST(OpenerReveal, ShowsTheFolderThatHoldsTheItem) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/.local/share/com.corvel.lab/logs", "file:///home/u/.local/share/com.corvel.lab"},
      {"/home/u/.local/share/com.corvel.lab/logs/", "file:///home/u/.local/share/com.corvel.lab"},
      {"/home/u/logs/corvel.log", "file:///home/u/logs"},
      {"/home/u/a b/c", "file:///home/u/a%20b"},
      {"/top", "file:///"},
      {"/", "file:///"},
  };
  for (const auto& [path, uri] : cases) {
    const auto folder = cv::containing_folder_uri(path);
    ASSERT_TRUE(folder.ok()) << path;
    EXPECT_EQ(*folder, uri) << path;
  }
}

TEST(OpenerReveal, RefusesARelativePath) {
  const auto folder = cv::containing_folder_uri("logs/corvel.log");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "path must be absolute: logs/corvel.log");
}

}  // namespace
