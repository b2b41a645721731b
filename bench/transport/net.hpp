#pragma once
// Client sockets for the benchmark: non-blocking connections from a chosen loopback source
// address, so that a crowd spread over 127.0.0.2-254 stays under a per-address cap while the
// probes come from 127.0.0.1.
#include <string>
#include <string_view>

namespace cv_bench {

// How many distinct crowd addresses there are (127.0.0.2 up to 127.0.0.254).
constexpr int crowd_addresses = 253;

// A non-blocking connection under way to 127.0.0.1:port from 127.0.0.(2 + n % 253), or from
// 127.0.0.1 when `n` is negative; -1 when no socket could be made.
int start_connect(int port, int n);
// After the socket turned writable: true when the connection is up.
bool connected(int fd);
// Sends what it can; the count sent, or -1 when the connection is gone.
long send_some(int fd, std::string_view bytes);
// Closes with a reset (SO_LINGER 0) instead of a FIN.
void close_with_reset(int fd);
// Reads and throws away what has arrived, so that a close sends a FIN, not a reset.
void drain(int fd);

// The process's soft limit of open files raised to its hard limit; answers the new limit.
long raise_open_files_limit();

}  // namespace cv_bench
