/*
 * Checks how the shell chooses its service address and decides whether a navigation there may go
 * ahead. The text rules for mode, URL and literal address run through tables. The probe and the
 * navigation check run against real loopback sockets from ListeningPort, which can be open, closed
 * or too full to take another client.
 */
#include "src/lib/web_origin.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <vector>

namespace cv {
namespace {

// Trimming covers the ideographic space U+3000, the bytes E3 80 80, and the comparison is
// case-sensitive. That literal is split because the e of "embed" would otherwise be read as
// another hex digit of \x80.
TEST(ShellMode, OnlyTrimmedExactEmbedSelectsEmbedded) {
  const struct {
    std::string_view value;
    bool thin;
  } cases[] = {{"embed", false},
               {"  embed\t", false},
               {"\xE3\x80\x80"
                "embed",
                false},
               {"Embed", true},
               {"embedded", true},
               {"", true},
               {"thin", true}};
  for (const auto& c : cases) EXPECT_EQ(is_thin_shell_mode(c.value), c.thin) << c.value;
}

// Blanks and trailing slashes are removed before a source is judged empty. So "/" gives way to the
// built-in address, and "///" as the built-in gives way to the local default.
TEST(WebUrl, FirstNonEmptySourceWithoutTrailingSlashes) {
  const struct {
    std::string_view env, built_in, expected;
  } cases[] = {
      {"http://10.0.0.5:5173//", "", "http://10.0.0.5:5173"},
      {"  https://dev.example/app/ ", "", "https://dev.example/app"},
      {"/", "https://svc.example", "https://svc.example"},
      {"   ", "https://svc.example/", "https://svc.example"},
      {"", "", "http://127.0.0.1:5173"},
      {"", "///", "http://127.0.0.1:5173"},
  };
  for (const auto& c : cases) EXPECT_EQ(web_url_from(c.env, c.built_in), c.expected) << c.env << "|" << c.built_in;
}

// A port must be written out, even where the scheme has a default, and must fit 16 bits, so 99999
// fails. A doubled scheme is stripped as a whole and the address behind it still counts.
TEST(LiteralSocketAddress, OnlyLiteralAddressesWithPorts) {
  const struct {
    std::string_view origin;
    bool literal;
  } cases[] = {
      {"http://127.0.0.1:5173", true}, {"http://192.168.1.9:80/app", true},
      {"https://[::1]:8443", true},    {"http://http://127.0.0.1:1", true},
      {"http://127.0.0.1", false},     {"http://localhost:5173", false},
      {"https://svc.example", false},  {"http://[::1]", false},
      {"http://1.2.3.4:99999", false}, {"http://999.1.1.1:80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(literal_socket_address(c.origin).has_value(), c.literal) << c.origin;
}

// A loopback listener that never accepts. The kernel completes connections up to the backlog by
// itself, which is enough for a client to see the port as open.
class ListeningPort {
 public:
  explicit ListeningPort(int backlog = 4) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, backlog);
    // The address was bound with port zero, so the kernel chose a free one, and getsockname reads
    // back which.
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~ListeningPort() {
    close();
    for (int client : clients_) ::close(client);
  }
  // Resetting fd_ lets the destructor call this again without closing a descriptor number that may
  // since belong to something else. port_ is kept, so origin() still names the closed port.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Connects clients that are never accepted until the kernel answers no more: it then
  // drops further connection requests, and a new client waits, as on a hung service.
  void fill_backlog() {
    for (;;) {
      // Non-blocking, so that connect returns at once and the wait is left to poll, which has a
      // limit.
      const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      // Stored before connecting, so the client that ends the loop is closed by the destructor
      // too.
      clients_.push_back(client);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(port_));
      if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) continue;
      pollfd waiting{client, POLLOUT, 0};
      // No event within a second means the handshake got no reply: the queue is full.
      if (::poll(&waiting, 1, 1000) != 1) return;
    }
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
  std::vector<int> clients_;
};

// A closed loopback port refuses at once, so the failure must not use up a connection timeout. An
// origin with a host name passes although no listener was set up for it.
TEST(ProbeWebOrigin, ListeningPortPassesClosedPortFailsQuickly) {
  ListeningPort port;
  const std::string origin = port.origin();
  EXPECT_TRUE(probe_web_origin(origin));
  port.close();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(probe_web_origin(origin));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_TRUE(probe_web_origin("https://svc.example"));
}

TEST(ProbeWebOrigin, PortThatAcceptsNothingFails) {
  // The smallest backlog leaves the fewest connections to make before the port stops answering.
  ListeningPort port(0);
  port.fill_backlog();
  EXPECT_FALSE(probe_web_origin(port.origin()));
}

TEST(AllowMainNavigation, ProbesOnlyUnderTheServiceOrigin) {
  ListeningPort port;
  const std::string origin = port.origin();
  EXPECT_TRUE(allow_main_navigation(origin, origin + "/team/ABC123"));
  // From here the probe of origin fails, so an address that is still allowed did not depend on it.
  port.close();
  EXPECT_FALSE(allow_main_navigation(origin, origin + "/"));
  // A plain prefix: a host that merely begins with the origin's text counts as under it.
  EXPECT_FALSE(allow_main_navigation(origin, origin + "9/"));
  EXPECT_TRUE(allow_main_navigation(origin, "app://localhost/index.html"));
  EXPECT_TRUE(allow_main_navigation(origin, "https://other.example/"));
}

// shell_mode is first left at its default, which selects the thin shell.
TEST(WebUrl, ComesFromTheSettings) {
  Settings settings;
  settings.web_url = "http://10.1.1.1:8080/";
  EXPECT_EQ(web_url(settings), "http://10.1.1.1:8080");
  EXPECT_TRUE(is_thin_shell(settings));
  settings.shell_mode = "embed";
  EXPECT_FALSE(is_thin_shell(settings));
}

}  // namespace
}  // namespace cv
