/*
 * Turns the JSON body of a save into the fields to store. build_input_from_json() checks the shape
 * of the body, then derive_fields() checks the values and looks up the object, its mods and its
 * replaced abilities in the catalogue. Slots come first, then abilities, and the forma count and
 * capacity are worked out from the derived slots. Results have three outcomes: a failed result
 * when a catalogue read fails, a Refusal when the input breaks a rule, or the derived value. The
 * first problem ends the work.
 */
#include "service/builds/build_input.hpp"

#include <set>

#include "service/builds/build_rules.hpp"
#include "service/builds/errors.hpp"
#include "service/core/request.hpp"

namespace cv::service::builds {
namespace {

using nlohmann::json;
using Derived = std::variant<Refusal, BuildFields>;

constexpr std::size_t max_slots = 40;
constexpr std::size_t max_shard_effect = 60;

Refusal refused(std::string_view code, std::string text) {
  return {400, std::string(code), std::move(text)};
}

// A missing key and a value that is not a string both come back as empty text, so callers have one
// case to test.
std::string text_of(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A shard cell keeps its colour, effect and tau flag, and nothing else.
std::variant<Refusal, json> shard_slot(const json& sent, const std::string& key) {
  const auto colour = text_of(sent, "shard_color");
  const auto effect = text_of(sent, "shard_effect");
  const auto tau = sent.find("shard_tau");
  // The effect is measured in bytes, so twenty three-byte characters fill the limit of 60. The tau
  // flag may be absent, which is stored as false, but a value that is not a boolean is refused.
  if (!known_shard(colour) || effect.size() > max_shard_effect || (tau != sent.end() && !tau->is_boolean())) {
    return refused(errors::bad_slot, "源力石格子 " + key + " 不对");
  }
  // The polarity is stored empty whatever was sent, so a shard cell has the same keys each time.
  return json{{"key", key},
              {"polarity", ""},
              {"shard_color", colour},
              {"shard_effect", effect},
              {"shard_tau", tau != sent.end() && tau->get<bool>()}};
}

// A mod cell: the mod from the catalogue, at the rank sent, in the cell's polarity.
cv::result<std::variant<Refusal, json>> mod_slot(CatalogStore& catalog, const json& sent, const std::string& key,
                                                 const std::string& kind, const std::string& category,
                                                 const std::string& polarity) {
  using Out = std::variant<Refusal, json>;
  const auto unique = text_of(sent, "item_unique");
  auto found = catalog.mod(unique);
  if (!found) return cv::fail(found.error());
  if (!*found) return Out{refused(errors::unknown_mod, "MOD 不在图鉴中：" + unique)};
  const json& mod = **found;
  const auto types = cell_types(category, kind);
  // What fits depends on both the build's category and the kind of cell, and is compared with the
  // catalogue's type for the mod, not with anything sent.
  if (std::find(types.begin(), types.end(), text_of(mod, "type")) == types.end()) {
    return Out{refused(errors::mod_does_not_fit, "「" + text_of(mod, "name_en") + "」不能装在 " + key)};
  }
  // Fitting by type is not enough for an exilus cell: a mod without the utility flag in the
  // catalogue is refused.
  if (kind == "exilus" && !mod.value("is_utility", false)) {
    return Out{refused(errors::exilus_utility_only, "延展槽只能装备「延展/工具类」MOD")};
  }
  const auto rank_max = mod.value("rank_max", std::int64_t{0});
  const auto rank = sent.find("rank");
  // With rank_max 10, ranks 0 to 10 pass, while 11, -1 and 10.0 are refused. A mod without
  // rank_max in the catalogue passes at rank 0 only. The integer test comes first so that the
  // comparisons see a number.
  if (rank == sent.end() || !rank->is_number_integer() || *rank < 0 || *rank > rank_max) {
    return Out{refused(errors::bad_slot, key + " 的等级不对")};
  }
  const auto mod_polarity = text_of(mod, "polarity");
  const auto drain = mod.value("drain", std::int64_t{0});
  const bool bonus = kind == "aura" || kind == "stance";
  // Of what the client sent, only the cell key, polarity, unique name and rank are kept, each
  // checked by now. Names, icon, stats and drain come from the catalogue, and drain_eff is
  // computed from them with the cell's polarity and the aura or stance flag.
  return Out{json{{"key", key},
                  {"polarity", polarity},
                  {"item_unique", unique},
                  {"name_en", text_of(mod, "name_en")},
                  {"name_zh", text_of(mod, "name_zh")},
                  {"mod_polarity", mod_polarity},
                  {"rarity", text_of(mod, "rarity")},
                  {"rank", rank->get<std::int64_t>()},
                  {"rank_max", rank_max},
                  {"icon", text_of(mod, "icon")},
                  {"drain", drain},
                  {"drain_eff", effective_drain(drain, rank->get<std::int64_t>(), polarity, mod_polarity, bonus)},
                  {"stats", mod.value("stats", json::array())},
                  {"is_utility", mod.value("is_utility", false)}}};
}

cv::result<std::variant<Refusal, json>> derive_slots(CatalogStore& catalog, const BuildInput& input) {
  using Out = std::variant<Refusal, json>;
  // The size is checked before the loop, which may read the catalogue once for each filled cell.
  if (!input.slots.is_array() || input.slots.size() > max_slots) return Out{refused(errors::bad_slot, "槽位列表不对")};
  json out = json::array();
  std::set<std::string> keys;
  std::set<std::string> mods;
  for (const auto& sent : input.slots) {
    if (!sent.is_object()) return Out{refused(errors::bad_slot, "槽位列表不对")};
    const auto key = text_of(sent, "key");
    const auto kind = cell_kind(input.category, key);
    const auto polarity = text_of(sent, "polarity");
    // The insert is also the duplicate test: a second cell with the same key is refused. The cell
    // kind comes from the category and key, so a client can't name a kind of its own.
    if (!kind || !keys.insert(key).second || !known_polarity(polarity)) {
      return Out{refused(errors::bad_slot, "槽位 " + key + " 不对")};
    }
    if (*kind == "shard") {
      auto shard = shard_slot(sent, key);
      if (auto* bad = std::get_if<Refusal>(&shard)) return Out{*bad};
      out.push_back(std::get<json>(std::move(shard)));
      continue;
    }
    const auto unique = text_of(sent, "item_unique");
    // An empty cell is still stored, because its polarity is part of the build.
    if (unique.empty()) {
      out.push_back(json{{"key", key}, {"polarity", polarity}});
      continue;
    }
    // Counts over the whole build, not per kind of cell. Empty cells and shards have left the loop
    // body by here, so they never clash.
    if (!mods.insert(unique).second) return Out{refused(errors::duplicate_mod, "同一张 MOD 不能装两次")};
    auto slot = mod_slot(catalog, sent, key, *kind, input.category, polarity);
    if (!slot) return cv::fail(slot.error());
    if (auto* bad = std::get_if<Refusal>(&*slot)) return Out{*bad};
    out.push_back(std::get<json>(std::move(*slot)));
  }
  return Out{std::move(out)};
}

// Replaced abilities of a warframe, each from the Helminth pool by its unique name.
cv::result<std::variant<Refusal, json>> derive_abilities(CatalogStore& catalog, const BuildInput& input,
                                                         const json& object) {
  using Out = std::variant<Refusal, json>;
  json out = json::object();
  // Abilities sent for another category are dropped without a refusal; the result is an empty
  // object, as when none were sent.
  if (input.category != "warframe" || input.abilities.is_null()) return Out{std::move(out)};
  const auto own = object.value("abilities", json::array()).size();
  if (!input.abilities.is_object()) return Out{refused(errors::unknown_ability, "技能替换不对")};
  for (const auto& [index, sent] : input.abilities.items()) {
    // The key must be a single digit below the number of abilities the object has. With four, "0"
    // to "3" pass, while "4", "03" and "a" fail. Testing for '0' first keeps the subtraction from
    // going negative before the cast to an unsigned type.
    const bool known_index = index.size() == 1 && index[0] >= '0' && static_cast<std::size_t>(index[0] - '0') < own;
    if (!known_index || !sent.is_object()) return Out{refused(errors::unknown_ability, "技能替换不对")};
    auto entry = catalog.helminth_entry(text_of(sent, "unique"));
    if (!entry) return cv::fail(entry.error());
    if (!*entry) return Out{refused(errors::unknown_ability, "不能移植的技能：" + text_of(sent, "unique"))};
    // A copy of the catalogue's ability, so the additions below don't touch the entry and nothing
    // but the index and unique name comes from the client.
    json ability = (**entry)["ability"];
    const auto frame = text_of(**entry, "frameName");
    const auto frame_zh = text_of(**entry, "frameNameZh");
    ability["i"] = index[0] - '0';
    ability["infused"] = true;
    // The frame's Chinese name is preferred, with frameName as the fallback when it is empty;
    // Helminth has a fixed label.
    ability["frameZh"] = frame == "Helminth" ? "大嘴" : (frame_zh.empty() ? frame : frame_zh);
    out[index] = std::move(ability);
  }
  return Out{std::move(out)};
}

}  // namespace

cv::result<BuildInput> build_input_from_json(const json& body) {
  auto title = trimmed_text_field(body, "title");
  auto category = text_field(body, "category");
  auto item = text_field(body, "item_unique");
  auto description = optional_field(body, "description", trimmed_text_field);
  auto visibility = text_field(body, "visibility");
  // Has to come before the return below, which dereferences all five results.
  if (auto problem = first_error(title, category, item, description, visibility)) return cv::fail(*problem);
  if (!body.contains("slots") || !body["slots"].is_array()) return cv::fail("slots 须为列表");
  // An absent description becomes empty text, and absent abilities become null, which
  // derive_abilities() takes as none replaced.
  return BuildInput{
      *title, *category, *item, description->value_or(""), *visibility, body["slots"], body.value("abilities", json())};
}

cv::result<Derived> derive_fields(CatalogStore& catalog, const BuildInput& input) {
  // These checks need no catalogue, so a bad title or category is refused before any lookup.
  if (auto bad = check_fields(input.title, input.description, input.category, input.visibility)) return Derived{*bad};
  auto object = catalog.object(input.item_unique);
  if (!object) return cv::fail(object.error());
  // The category sent must be the object's own, since the slot and ability rules that follow go by
  // input.category.
  if (!*object || (**object).value("category", "") != input.category) {
    return Derived{refused(errors::unknown_object, "请选择配装对象")};
  }
  auto slots = derive_slots(catalog, input);
  if (!slots) return cv::fail(slots.error());
  if (auto* bad = std::get_if<Refusal>(&*slots)) return Derived{*bad};
  auto abilities = derive_abilities(catalog, input, **object);
  if (!abilities) return cv::fail(abilities.error());
  if (auto* bad = std::get_if<Refusal>(&*abilities)) return Derived{*bad};
  // Both totals are computed from these derived cells, so a drain or count sent by the client has
  // no effect on them.
  const json& derived = std::get<json>(*slots);
  return Derived{BuildFields{input.title, input.category, (**object).value("name_en", ""), input.item_unique,
                             input.description, input.visibility, derived.dump(), std::get<json>(*abilities).dump(),
                             forma_count(derived, (**object).value("polarities", json::object())),
                             capacity_used(derived)}};
}

}  // namespace cv::service::builds
