/*
 * Decides from plain values and JSON whether a build's fields, cells and callers are acceptable,
 * and computes the figures kept with it. A category selects a layout, the layout tells which cell
 * keys exist and of what kind, and the kind tells which catalogue types fit. Drain is worked out
 * for one mod at a time, then summed from the slots' drain_eff members, so those must be filled in
 * before the sum is taken. The checks return an empty Verdict to accept and a Refusal to reject.
 * No state is kept between calls.
 */
#include "service/builds/build_rules.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "service/builds/errors.hpp"

namespace cv::service::builds {
namespace {

using nlohmann::json;

constexpr std::array categories = {"warframe", "primary",  "secondary", "melee",    "companion",
                                   "mech",     "archwing", "archgun",   "archmelee"};
constexpr std::array visibilities = {"private", "friends", "public"};
constexpr std::array polarities = {"madurai", "vazarin", "naramon", "zenurik", "unairu", "penjaga", "umbra"};
constexpr std::array shards = {"crimson", "azure", "amber", "emerald", "violet", "topaz"};

// The search compares a string_view with C strings, so it matches text and not pointers; letter
// case counts.
template <std::size_t N>
bool among(const std::array<const char*, N>& names, std::string_view value) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

struct Layout {
  std::vector<std::string> specials;
  int mods;
  int arcanes;
  int shards;
};

// primary, secondary, archgun and archmelee share the last row, and an unknown name gets it too.
// Check known_category first, since this function cannot report a bad category.
Layout layout_of(std::string_view category) {
  if (category == "warframe") return {{"aura", "exilus"}, 8, 2, 5};
  if (category == "melee") return {{"stance", "exilus"}, 8, 1, 0};
  if (category == "companion") return {{}, 10, 0, 0};
  if (category == "mech") return {{}, 12, 0, 0};
  if (category == "archwing") return {{"exilus"}, 8, 0, 0};
  return {{"exilus"}, 8, 1, 0};
}

std::vector<std::string> mod_types(std::string_view category) {
  if (category == "warframe") return {"WARFRAME"};
  if (category == "primary") return {"PRIMARY"};
  if (category == "secondary") return {"SECONDARY"};
  if (category == "melee") return {"MELEE"};
  if (category == "companion") return {"SENTINEL", "KUBROW", "KAVAT", "HELMINTH CHARGER"};
  if (category == "mech") return {"MECH"};
  if (category == "archwing") return {"ARCHWING"};
  if (category == "archgun") return {"ARCH-GUN"};
  if (category == "archmelee") return {"ARCH-MELEE"};
  return {};
}

// The index after a prefix ("mod3" -> 3), or -1.
int index_after(std::string_view key, std::string_view prefix) {
  // One or two characters may follow the prefix, so the index stays within 0 to 99 and the
  // arithmetic below cannot overflow. "mod" alone and "mod123" both give -1.
  if (!key.starts_with(prefix) || key.size() == prefix.size() || key.size() > prefix.size() + 2) return -1;
  int index = 0;
  for (char c : key.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  // A leading zero is refused so that a cell has one spelling: "mod03" gives -1, while "mod0"
  // stays valid.
  if (key.size() == prefix.size() + 2 && key[prefix.size()] == '0') return -1;
  return index;
}

// A missing member, a string or a fraction counts as 0, so one odd slot does not stop a sum.
std::int64_t number_of(const json& slot, const char* key) {
  const auto found = slot.find(key);
  return found != slot.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

std::string text_of(const json& object, std::string_view key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Refusal invalid(std::string_view code, std::string text) {
  return {400, std::string(code), std::move(text)};
}

}  // namespace

bool valid_code(std::string_view code) {
  return code.size() == code_length &&
         std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

Refusal bad_code() {
  return invalid(errors::bad_code, "配置码格式不对");
}

bool known_category(std::string_view category) {
  return among(categories, category);
}
bool known_visibility(std::string_view visibility) {
  return among(visibilities, visibility);
}
bool known_polarity(std::string_view polarity) {
  return polarity.empty() || among(polarities, polarity);
}
bool known_shard(std::string_view colour) {
  return among(shards, colour);
}

std::optional<std::string> cell_kind(std::string_view category, std::string_view key) {
  const auto layout = layout_of(category);
  if (std::find(layout.specials.begin(), layout.specials.end(), key) != layout.specials.end()) return std::string(key);
  // Indexes start at 0 and stop before the layout's count: with 8 mods, "mod7" is a cell and
  // "mod8" is not. A count of 0 rules the kind out, which is how shards stay limited to warframe.
  if (auto i = index_after(key, "mod"); i >= 0 && i < layout.mods) return "mod";
  if (auto i = index_after(key, "arcane"); i >= 0 && i < layout.arcanes) return "arcane";
  if (auto i = index_after(key, "shard"); i >= 0 && i < layout.shards) return "shard";
  return std::nullopt;
}

// An exilus cell takes the same types as a mod cell, through the last line. The empty list for a
// shard means that no catalogue type fits there; known_shard answers for its colour.
std::vector<std::string> cell_types(std::string_view category, std::string_view kind) {
  if (kind == "aura") return {"AURA"};
  if (kind == "stance") return {"STANCE"};
  if (kind == "arcane") return {"ARCANE"};
  if (kind == "shard") return {};
  return mod_types(category);
}

std::int64_t effective_drain(std::int64_t drain, std::int64_t rank, std::string_view cell_polarity,
                             std::string_view mod_polarity, bool bonus_cell) {
  const bool both = !cell_polarity.empty() && !mod_polarity.empty();
  const bool matching = both && cell_polarity == mod_polarity;
  if (bonus_cell) {
    // With a drain of zero or less, subtracting the rank makes the gain larger: drain -2 at rank 5
    // gives 7. The result is -14 when the polarities match, -5 when they clash (28 / 5 rounded
    // down) and -7 when either is missing.
    const std::int64_t magnitude = std::llabs(drain - rank);
    if (matching) return -2 * magnitude;
    if (both) return -((magnitude * 4) / 5);
    return -magnitude;
  }
  // Drain 4 at rank 5 gives 9. A match costs half of it rounded up, 5; a clash costs five quarters
  // rounded up, 12; with either polarity missing it stays 9. The floor at 0 matters because both
  // roundings assume a number that is not negative.
  const std::int64_t ranked = std::max<std::int64_t>(0, drain + rank);
  if (matching) return (ranked + 1) / 2;
  if (both) return (ranked * 5 + 3) / 4;
  return ranked;
}

std::int64_t capacity_used(const json& slots) {
  std::int64_t used = 0;
  for (const auto& slot : slots) used += number_of(slot, "drain_eff");
  return used;
}

// Gives no polarity for arcane and shard keys, for defaults of the wrong shape and for a mod index
// past the end of the list, so incomplete defaults are accepted.
std::string default_polarity(const json& defaults, std::string_view key) {
  if (key == "aura" || key == "stance" || key == "exilus") return text_of(defaults, key);
  const int index = index_after(key, "mod");
  if (index < 0 || !defaults.is_object() || !defaults.contains("mod") || !defaults["mod"].is_array()) return {};
  const auto& mods = defaults["mod"];
  return static_cast<std::size_t>(index) < mods.size() && mods[index].is_string() ? mods[index].get<std::string>()
                                                                                  : std::string();
}

// Clearing a cell's own polarity counts the same as adding one. With defaults mod ["madurai"], a
// slot mod0 without polarity and a slot mod1 with "naramon" make 2. A cell absent from slots is
// not counted.
std::int64_t forma_count(const json& slots, const json& defaults) {
  std::int64_t count = 0;
  for (const auto& slot : slots) {
    if (text_of(slot, "polarity") != default_polarity(defaults, text_of(slot, "key"))) ++count;
  }
  return count;
}

Verdict check_fields(const std::string& title, const std::string& description, const std::string& category,
                     const std::string& visibility) {
  const auto characters = [](const std::string& text) {
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). A three-byte Chinese
    // character counts as one, so a title of 24 of them passes although it is 72 bytes long.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  if (title.empty()) return invalid(errors::title_required, "请填写配置名称");
  if (characters(title) > static_cast<long>(max_title)) return invalid(errors::title_too_long, "配置名最多 24 个字");
  if (characters(description) > static_cast<long>(max_description)) {
    return invalid(errors::description_too_long, "备注最多 500 个字");
  }
  if (!known_category(category)) return invalid(errors::bad_category, "未知的配置类别");
  if (!known_visibility(visibility)) return invalid(errors::bad_visibility, "未知的可见性");
  return std::nullopt;
}

Verdict check_visible(std::string_view visibility, std::int64_t owner_id, const Viewer& viewer) {
  // An anonymous viewer has an empty user_id, which equals no owner id. friend_of_owner is taken
  // as given, so the caller has to look the friendship up first.
  if (visibility == "public" || viewer.admin || viewer.user_id == owner_id) return std::nullopt;
  if (visibility == "friends" && viewer.friend_of_owner) return std::nullopt;
  return Refusal{403, std::string(errors::not_visible),
                 visibility == "friends" ? "该配置仅作者好友可见" : "该配置未公开"};
}

Verdict check_owner(std::int64_t owner_id, std::int64_t caller_id, bool admin) {
  if (admin || owner_id == caller_id) return std::nullopt;
  return Refusal{403, std::string(errors::not_owner), "只有作者或管理员可以修改这个配置"};
}

}  // namespace cv::service::builds
