/*
 * Holds the vendors' rotation and the checks a report or flag must pass, without touching storage.
 * Time becomes a period index counted from the vendor's anchor, and that index picks the weapons a
 * report may name. Each check returns nothing when the input passes and a ready refusal otherwise.
 * Callers must test is_vendor first, because the rotation functions treat every name other than
 * "tenet" as coda.
 */
#include "service/world/adversary_rules.hpp"

#include <algorithm>
#include <array>

#include "service/team/room_rules.hpp"
#include "service/world/errors.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

// The anchors lie 3393 days apart, which is 848 periods of four days plus one day, so coda changes
// over one day after tenet.
constexpr std::int64_t tenet_anchor_ms = 1449100800000;  // 2015-12-03T00:00:00Z
constexpr std::int64_t coda_anchor_ms = 1742256000000;   // 2025-03-18T00:00:00Z

// Names are compared exactly, so "Heat" is refused.
constexpr std::array<std::string_view, 8> elements = {"impact", "heat",     "cold",      "electric",
                                                      "toxin",  "magnetic", "radiation", "gas"};

const std::vector<std::string> tenet_weapons = {"Tenet Agendus", "Tenet Exec", "Tenet Ferrox", "Tenet Grigori",
                                                "Tenet Livia"};
const std::vector<std::string> coda_batch_a = {"Coda Hema",         "Coda Sporothrix", "Coda Catabolyst", "Coda Pox",
                                               "Dual Coda Torxica", "Coda Mire",       "Coda Motovore"};
const std::vector<std::string> coda_batch_b = {"Coda Bassocyst",  "Coda Bubonico", "Coda Synapse",  "Coda Tysis",
                                               "Coda Caustacyst", "Coda Hirudo",   "Coda Pathocyst"};

}  // namespace

bool is_vendor(std::string_view vendor) {
  return vendor == "tenet" || vendor == "coda";
}

std::int64_t adversary_period(std::string_view vendor, std::int64_t now) {
  // Five days after its anchor, coda is in period 1, which vendor_weapons maps to batch B.
  return period_index(now, vendor == "tenet" ? tenet_anchor_ms : coda_anchor_ms, adversary_period_ms);
}

std::vector<std::string> vendor_weapons(std::string_view vendor, std::int64_t period) {
  if (vendor == "tenet") return tenet_weapons;
  // The batches alternate, so each returns after eight days. Comparing the remainder with 0 also
  // works for negative periods, where an odd one gives -1.
  return period % 2 == 0 ? coda_batch_a : coda_batch_b;
}

// Any difference is refused, including a period ahead of the current one.
Verdict check_period(std::int64_t win, std::int64_t current) {
  if (win == current) return std::nullopt;
  return Refusal{409, std::string(errors::adv_period_stale), "轮换已更新，请刷新后再上报"};
}

// Stops at the first problem, in the order weapon, element, percentage. A report without a
// percentage is accepted.
Verdict check_report(const StockReport& report, const std::vector<std::string>& weapons) {
  if (std::find(weapons.begin(), weapons.end(), report.weapon_en) == weapons.end()) {
    return Refusal{400, std::string(errors::adv_weapon_unknown), "本期没有这件武器：" + report.weapon_en};
  }
  if (std::find(elements.begin(), elements.end(), report.elem) == elements.end()) {
    return Refusal{400, std::string(errors::adv_element_invalid), "未知的元素"};
  }
  if (report.pct && (*report.pct < 1 || *report.pct > 99)) {
    return Refusal{400, std::string(errors::adv_pct_invalid), "加成百分比须为 1 到 99"};
  }
  return std::nullopt;
}

Verdict check_flag_note(std::string_view note) {
  // Length is measured with text_length, not in bytes, and a note of exactly 200 passes.
  if (team::text_length(note) <= max_flag_note) return std::nullopt;
  return Refusal{400, std::string(errors::adv_note_too_long), "异议说明最长 200 字"};
}

bool may_edit(std::optional<std::int64_t> author, std::int64_t user, bool admin) {
  // The empty test must stay before the comparison, which reads the author's value.
  return admin || !author || *author == user;
}

}  // namespace cv::service::world
