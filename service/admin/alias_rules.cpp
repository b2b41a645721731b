/*
 * Turns a request body into aliases or a refusal, stopping at the first entry that fails, so a
 * caller never gets part of a list. A missing list is plain bad input; later failures carry the
 * dictionary's own code.
 */
#include "service/admin/alias_rules.hpp"

#include <set>
#include <string>

#include "service/admin/content_errors.hpp"
#include "service/core/request.hpp"
#include "service/core/text_controls.hpp"

namespace cv::service::admin {
namespace {

constexpr std::size_t max_entries = 5000;
constexpr std::size_t max_alias = 32;
constexpr std::size_t max_target = 120;

Refusal refused(std::string text) {
  return Refusal{400, std::string(content_errors::bad_aliases), std::move(text)};
}

// The limit is held against characters_in, not the byte size.
bool fits(std::string_view text, std::size_t longest) {
  return !text.empty() && characters_in(text) <= longest && !has_controls(text);
}

}  // namespace

std::variant<std::vector<relics::Alias>, Refusal> aliases_from_json(const nlohmann::json& body) {
  if (!body.contains("aliases") || !body["aliases"].is_array()) return bad_input("缺少 aliases 列表");
  const auto& list = body["aliases"];
  // Tested before the reserve and the loop, so an oversized list costs no work per entry; 5000
  // pass, 5001 do not.
  if (list.size() > max_entries) return refused("词典最多 5000 条");
  std::vector<relics::Alias> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Positions are shown from 1, so index 0 is reported as entry 1.
    const std::string line = "第 " + std::to_string(i + 1) + " 条";
    if (!list[i].is_object()) return refused(line + "须为 {alias, target}");
    auto alias = trimmed_text_field(list[i], "alias");
    auto target = trimmed_text_field(list[i], "target");
    if (auto bad = first_error(alias, target)) return refused(line + "：" + *bad);
    if (!fits(*alias, max_alias)) return refused(line + "：别名需为 1 到 32 字");
    if (!fits(*target, max_target)) return refused(line + "：规范名需为 1 到 120 字");
    out.push_back({std::move(*alias), std::move(*target)});
  }
  return out;
}

std::size_t distinct_aliases(const std::vector<relics::Alias>& aliases) {
  // The views borrow from the caller's aliases, which outlive this set.
  std::set<std::string_view> names;
  for (const auto& alias : aliases) names.insert(alias.alias);
  return names.size();
}

}  // namespace cv::service::admin
