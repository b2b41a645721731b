#pragma once
// How much the service holds at once, and what one client may take of it. Connections cost
// memory only (a parked event stream holds no thread), so the caps are sized for many players
// on one service; the per-client ones sit far above what pages, the shell and tests need.
#include <cstddef>

namespace cv::service {

// Event streams in all. Each holds its connection, a small queue and its place in the hub.
constexpr std::size_t max_event_streams = 16384;
// Streams of one signed-in user: a few pages in a few windows, each with a room stream and a
// user stream. A ninth ends the oldest, so a page that vanished without closing gives way.
constexpr std::size_t max_streams_per_user = 8;
// Listeners of one topic: a custom room's six seats with a few pages each, and observers.
constexpr std::size_t max_streams_per_topic = 64;
// Frames waiting for one slow client before it is dropped and has to reconnect.
constexpr std::size_t stream_queue_limit = 256;

// Open connections in all: every stream, ten thousand idle keep-alive connections and
// clients still sending their heads, with room to spare.
constexpr unsigned max_connections = 32768;
// Connections from one address. A browser opens six per site plus its streams, the shell a
// few; someone holding hundreds is hoarding what other clients need.
constexpr unsigned max_connections_per_address = 256;
// Seconds a connection may stay silent, idle or mid-head, before it is closed. Parked event
// streams are exempt; they write a keep-alive well within this.
constexpr unsigned connection_idle_seconds = 60;

// Threads that run requests; every request runs start to finish on one of them. Handlers
// wait on SQLite and password hashing, never on a client.
constexpr std::size_t request_workers = 32;
// Threads that move bytes between sockets and requests.
constexpr unsigned polling_threads = 2;

// A request head (request line and headers) larger than this is refused (431).
constexpr std::size_t max_head_bytes = 64 * 1024;
// A request-target longer than this is refused (414): paths are matched by patterns whose
// cost grows with the length, and no page sends anything near it.
constexpr std::size_t max_target_bytes = 8 * 1024;
// A body larger than this is refused (413) before it is read.
constexpr std::size_t max_body_bytes = 1024 * 1024;

}  // namespace cv::service
