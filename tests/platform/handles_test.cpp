#include "src/platform/handles.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>

#include "src/platform/signals.hpp"

namespace cv {
namespace {

bool is_open(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

TEST(Handle, ReleasesExactlyOnceWhereverItMoves) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  {
    fd_handle read_end(ends[0]);
    fd_handle write_end(ends[1]);
    fd_handle moved(std::move(read_end));
    EXPECT_FALSE(read_end);
    EXPECT_TRUE(is_open(ends[0]));
    moved = std::move(write_end);  // lets go of the read end it held
    EXPECT_FALSE(is_open(ends[0]));
    EXPECT_TRUE(is_open(ends[1]));
    const int taken = moved.release();
    EXPECT_EQ(taken, ends[1]);
    moved.reset(taken);
  }
  EXPECT_FALSE(is_open(ends[1]));
}

TEST(ConnectSignal, TypedHandlerOwnsItsDataUntilTheObjectGoes) {
  auto token = std::make_shared<int>(0);
  gobject_ptr<GCancellable> cancellable(g_cancellable_new());
  GCancellable* emitter = nullptr;
  connect_signal(cancellable.get(), "cancelled", [token, &emitter](GCancellable* self) {
    ++*token;
    emitter = self;
  });
  EXPECT_EQ(token.use_count(), 2);
  g_cancellable_cancel(cancellable.get());
  EXPECT_EQ(*token, 1);
  EXPECT_EQ(emitter, cancellable.get());
  cancellable.reset();
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace cv
