#include "src/platform/plugins/instance_socket.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "tests/platform/scratch.hpp"

using cv_test::ScopedEnv;

namespace {

std::string unique_instance(const char* what) {
  return std::string(what) + "-" + std::to_string(getpid());
}

// Iterates the default main context until `done` holds or five seconds pass; a ticking
// source wakes the loop so the deadline is checked even when nothing arrives.
void spin_until(const std::function<bool()>& done) {
  const guint tick = g_timeout_add(
      20, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
}

TEST(Handover, FramesRoundTripByteExact) {
  const cv::Handover cases[] = {
      {{}, ""},
      {{"corvel://team/ABC123"}, "/home/u"},
      {{"", "a b", std::string("\xff\x00z", 3), "青梧"}, "/tmp/with space"},
      {{std::string(70000, 'x')}, std::string(300, 'd')},
  };
  for (const auto& message : cases) {
    const auto decoded = cv::decode_handover(cv::encode_handover(message));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, message);
  }
}

TEST(Handover, MalformedFramesAreRejected) {
  const std::string good = cv::encode_handover({{"a", "bc"}, "/w"});
  const std::string cases[] = {
      "",
      good.substr(0, 3),
      good.substr(0, good.size() - 1),         // short of its declared size
      good + "x",                              // more than its declared size
      std::string("\x04\0\0\0\x09\0\0\0", 8),  // text length beyond the frame
      std::string("\0\0\0\0", 4),              // no working folder
  };
  for (const auto& frame : cases) EXPECT_FALSE(cv::decode_handover(frame)) << frame.size();
}

// Where the name lives: the user's private runtime folder, or (without one) the abstract
// namespace. Every behaviour holds for both.
struct NameSpace {
  const char* what;
  bool private_folder;
};
constexpr NameSpace kNameSpaces[] = {{"runtime folder", true}, {"abstract name", false}};

// Points XDG_RUNTIME_DIR at a fresh owner-only folder, or unsets it.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(bool use)
      : env_("XDG_RUNTIME_DIR", use ? std::optional(dir_.path().string()) : std::nullopt) {}
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  cv_test::TempDir dir_;
  ScopedEnv env_;
};

cv::result<cv::InstanceClaim> acquire(const std::string& instance) {
  return cv::acquire_single_instance("com.corvel.lab", instance, {}, [](auto, auto) {});
}

TEST(SingleInstance, DistinctInstanceNamesAreEachPrimaryAndANameIsFreedWithItsOwner) {
  for (const auto& space : kNameSpaces) {
    RuntimeFolder folder(space.private_folder);
    auto a = acquire(unique_instance("a"));
    auto b = acquire(unique_instance("b"));
    ASSERT_TRUE(a) << space.what << ": " << a.error();
    ASSERT_TRUE(b) << space.what << ": " << b.error();
    EXPECT_EQ(a->role, cv::InstanceRole::primary) << space.what;
    EXPECT_EQ(b->role, cv::InstanceRole::primary) << space.what;
    EXPECT_TRUE(a->listener && b->listener) << space.what;
    a->listener.reset();
    auto again = acquire(unique_instance("a"));
    ASSERT_TRUE(again) << space.what << ": " << again.error();
    EXPECT_EQ(again->role, cv::InstanceRole::primary) << space.what;
    EXPECT_TRUE(again->listener) << space.what;
  }
}

// The second start is a real second process: a forked child that goes through the
// secondary path and reports its role by exit code.
TEST(SingleInstance, ASecondStartHandsItsArgumentsAndFolderToTheFirst) {
  for (const auto& space : kNameSpaces) {
    RuntimeFolder folder(space.private_folder);
    const std::string instance = unique_instance("handover");
    std::optional<cv::Handover> received;
    int calls = 0;
    auto primary = cv::acquire_single_instance("com.corvel.lab", instance, {},
                                               [&](std::vector<std::string> args, std::string cwd) {
                                                 received = cv::Handover{std::move(args), std::move(cwd)};
                                                 ++calls;
                                               });
    ASSERT_TRUE(primary) << space.what << ": " << primary.error();
    ASSERT_EQ(primary->role, cv::InstanceRole::primary) << space.what;

    const cv::Handover sent{{"corvel://team/AB12CD", "--flag", std::string("\xfe bytes")}, "/srv/some folder"};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto second = cv::acquire_single_instance("com.corvel.lab", instance, sent, [](auto, auto) {});
      _exit(!second ? 2 : second->role == cv::InstanceRole::handed_over ? 0 : 1);
    }

    spin_until([&] { return received.has_value(); });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << space.what;
    ASSERT_TRUE(received) << space.what;
    EXPECT_EQ(*received, sent) << space.what;
    EXPECT_EQ(calls, 1) << space.what;
  }
}

// A crashed primary leaves its socket file behind; it must not stop the next start.
TEST(SingleInstance, AStaleSocketFileInTheRuntimeFolderIsReplaced) {
  RuntimeFolder folder(true);
  const std::string instance = unique_instance("stale");
  const auto path = folder.path() / ("com.corvel.lab-" + instance + ".sock");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.string().copy(address.sun_path, path.string().size());
  const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(dead);
  ASSERT_TRUE(std::filesystem::exists(path));

  auto claim = acquire(instance);
  ASSERT_TRUE(claim) << claim.error();
  EXPECT_EQ(claim->role, cv::InstanceRole::primary);
  EXPECT_TRUE(claim->listener);
  claim->listener.reset();
  EXPECT_FALSE(std::filesystem::exists(path)) << "the primary removes its name when it ends";
}

// A runtime folder others may enter is no protection: the name goes to the abstract space.
TEST(SingleInstance, ARuntimeFolderOthersCanEnterIsNotUsed) {
  RuntimeFolder folder(true);
  std::filesystem::permissions(folder.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  auto claim = acquire(unique_instance("open-folder"));
  ASSERT_TRUE(claim) << claim.error();
  EXPECT_TRUE(claim->listener);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Another user who takes the abstract name first cannot keep the program from starting.
TEST(SingleInstance, ANameHeldByAnotherUserLeavesThisStartUnguarded) {
  if (getuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  RuntimeFolder folder(false);
  const std::string instance = unique_instance("squatted");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const uid_t owner = getuid();
  const pid_t squatter = fork();
  ASSERT_GE(squatter, 0);
  if (squatter == 0) {
    close(ready[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    // The name another user would pick for this one: it has this user's id in it.
    const std::string abstract = "com.corvel.lab/single-instance/" + std::to_string(owner) + "/" + instance;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    abstract.copy(address.sun_path + 1, abstract.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address),
             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstract.size())) != 0 ||
        listen(fd, 4) != 0)
      _exit(4);
    (void)!write(ready[1], "r", 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);

  auto claim = acquire(instance);
  kill(squatter, SIGKILL);
  waitpid(squatter, nullptr, 0);
  ASSERT_TRUE(claim) << claim.error();
  EXPECT_EQ(claim->role, cv::InstanceRole::primary);
  EXPECT_FALSE(claim->listener);
  EXPECT_EQ(claim->note, "the instance name is held by another user; running without the single-instance guard");
}

// A local client that is not a second start: sends a complete but malformed frame.
TEST(SingleInstance, AMalformedHandOverIsClosedWithoutCallingTheHandler) {
  RuntimeFolder folder(false);
  const std::string instance = unique_instance("malformed");
  int calls = 0;
  auto primary = cv::acquire_single_instance("com.corvel.lab", instance, {}, [&](auto, auto) { ++calls; });
  ASSERT_TRUE(primary) << primary.error();

  const std::string abstract = "com.corvel.lab/single-instance/" + std::to_string(getuid()) + "/" + instance;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  abstract.copy(address.sun_path + 1, abstract.size());
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstract.size())),
            0);
  const std::string frame("\x04\0\0\0\x09\0\0\0", 8);
  ASSERT_EQ(send(client, frame.data(), frame.size(), 0), ssize_t(frame.size()));

  char reply = 0;
  ssize_t got = -1;
  spin_until([&] { return (got = recv(client, &reply, 1, 0)) >= 0; });
  close(client);
  EXPECT_EQ(got, 0) << "the connection is closed without an acknowledgement";
  EXPECT_EQ(calls, 0);
}

TEST(SingleInstance, ATooLongInstanceNameIsAnError) {
  EXPECT_FALSE(cv::acquire_single_instance("com.corvel.lab", std::string(200, 'n'), {}, [](auto, auto) {}));
}

}  // namespace
