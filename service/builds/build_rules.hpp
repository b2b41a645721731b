#pragma once
// Pure decisions about builds: the code pattern, the cells of each category and what fits
// them, drain and capacity, forma, who may see and change a build.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/reply.hpp"

namespace cv::service::builds {

constexpr std::size_t code_length = 8;
constexpr std::size_t max_title = 24;
constexpr std::size_t max_description = 500;
constexpr int page_size = 20;

// Eight of A-Z and 0-9: the only codes a path may name.
bool valid_code(std::string_view code);
Refusal bad_code();

bool known_category(std::string_view category);
bool known_visibility(std::string_view visibility);
bool known_polarity(std::string_view polarity);
bool known_shard(std::string_view colour);

// The kind of a cell key in a category's layout ("aura", "stance", "exilus", "mod", "arcane",
// "shard"), or nothing when the layout has no such cell.
std::optional<std::string> cell_kind(std::string_view category, std::string_view key);
// The catalogue types a cell of that kind accepts.
std::vector<std::string> cell_types(std::string_view category, std::string_view kind);

// Drain of a mod in a cell, after rank and polarity. Aura and stance (bonus) cells take the
// catalogue's drain, which the package gives as zero or negative, minus the rank, so their
// result is a capacity gain (zero or negative) that grows with the rank.
std::int64_t effective_drain(std::int64_t drain, std::int64_t rank, std::string_view cell_polarity,
                             std::string_view mod_polarity, bool bonus_cell);
// Capacity used: the sum of the cells' effective drains, a gain counted once (it lowers the
// used figure; the total stays the layout's capacity).
std::int64_t capacity_used(const nlohmann::json& slots);
// Cells whose polarity differs from the object's own ({aura, stance, exilus, mod: [...]}).
std::int64_t forma_count(const nlohmann::json& slots, const nlohmann::json& default_polarities);
std::string default_polarity(const nlohmann::json& default_polarities, std::string_view key);

// Title, description, category and visibility of a save.
Verdict check_fields(const std::string& title, const std::string& description, const std::string& category,
                     const std::string& visibility);

struct Viewer {
  std::optional<std::int64_t> user_id;
  bool admin = false;
  bool friend_of_owner = false;
};
// Private builds are their owner's; friends builds also their owner's friends'; an administrator
// sees every build.
Verdict check_visible(std::string_view visibility, std::int64_t owner_id, const Viewer& viewer);
// Only the owner or an administrator changes or deletes a build.
Verdict check_owner(std::int64_t owner_id, std::int64_t caller_id, bool admin);

}  // namespace cv::service::builds
