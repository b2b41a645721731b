/*
 * Parses the seed file into plain records and checks it on the way. The helpers work from the
 * document down to single reward lines and throw on bad input, and read_seed turns what they throw
 * into one failed result. A seed is therefore returned whole or not at all.
 */
#include "service/relics/seed.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace cv::service::relics {
namespace {

using nlohmann::json;

// Optional members fall back to their empty value; a member of the wrong type throws, which
// read_seed turns into an error naming it.
std::string text_or_empty(const json& object, const char* key) {
  // An explicit null counts as a missing member.
  auto found = object.find(key);
  return found == object.end() || found->is_null() ? std::string() : found->get<std::string>();
}

// Anything that is not a number counts as 0, so a quoted "45" gives 0. A fraction loses its
// decimals: 45.9 becomes 45.
std::int64_t number_or_zero(const json& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() || !found->is_number() ? 0 : found->get<std::int64_t>();
}

RelicReward reward_from(const json& line) {
  // A missing member becomes an empty object, but an explicit null is kept as null and refused by
  // the check below.
  auto chances = line.value("chances", json::object());
  if (!chances.is_object()) throw std::runtime_error("chances of " + line.dump() + " is not an object");
  return {text_or_empty(line, "name"),    text_or_empty(line, "nameEn"), text_or_empty(line, "marketSlug"),
          number_or_zero(line, "ducats"), text_or_empty(line, "rarity"), chances.dump()};
}

// These members are required: at() throws when one is missing.
Relic relic_from(const json& entry) {
  Relic relic{entry.at("name").get<std::string>(),
              entry.at("tier").get<std::string>(),
              entry.at("relicName").get<std::string>(),
              {}};
  for (const auto& line : entry.at("rewards")) relic.rewards.push_back(reward_from(line));
  return relic;
}

MarketItem item_from(const json& entry) {
  auto slug = entry.at("slug").get<std::string>();
  if (slug.empty()) throw std::runtime_error("a catalogue item has an empty slug");
  // The entire entry is kept as text, so members not read here still reach the catalogue answer.
  return {std::move(slug), number_or_zero(entry, "ducats"), entry.dump()};
}

Seed seed_from(const json& doc) {
  Seed seed{doc.at("version").get<std::string>(), {}, {}, {}};
  // The version is what load_seed compares to decide whether to load, so a seed has to name one.
  if (seed.version.empty()) throw std::runtime_error("the version is empty");
  for (const auto& entry : doc.at("relics")) seed.relics.push_back(relic_from(entry));
  for (const auto& entry : doc.at("catalog")) seed.catalog.push_back(item_from(entry));
  for (const auto& entry : doc.value("aliases", json::array())) {
    seed.aliases.push_back({entry.at("alias").get<std::string>(), entry.at("target").get<std::string>()});
  }
  return seed;
}

}  // namespace

cv::result<Seed> read_seed(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return cv::fail("cannot read the relic seed " + file.string());
  try {
    return seed_from(json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  } catch (const std::exception& e) {
    return cv::fail("relic seed " + file.string() + ": " + e.what());
  }
}

}  // namespace cv::service::relics
