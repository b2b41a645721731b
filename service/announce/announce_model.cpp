/*
 * Decides whether an announcement is showing and condenses the live list into one number that
 * shifts with its contents.
 */
#include "service/announce/announce_model.hpp"

namespace cv::service::announce {
namespace {

constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;
constexpr std::uint64_t exact_in_a_double = (1ull << 53) - 1;

// FNV-1a over the eight bytes, lowest first.
std::uint64_t mixed(std::uint64_t hash, std::int64_t value) {
  auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) {
    hash ^= (bits >> (8 * i)) & 0xFF;
    hash *= fnv_prime;
  }
  return hash;
}

}  // namespace

bool is_live(const Announcement& item, std::int64_t now) {
  // The start is inclusive and the end exclusive: with an end of 500, an item shows at 499 but not
  // at 500.
  return item.published && item.starts_at.value_or(item.created_at) <= now && (!item.ends_at || *item.ends_at > now);
}

std::int64_t list_version(const std::vector<Announcement>& live) {
  std::uint64_t hash = fnv_offset;
  // Each hash feeds the next, so order counts too.
  for (const auto& item : live) hash = mixed(mixed(hash, item.id), item.updated_at);
  return static_cast<std::int64_t>(hash & exact_in_a_double);
}

}  // namespace cv::service::announce
