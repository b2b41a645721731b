/*
 * Looks stat tags up in a fixed table that also marks which of them are splice results. The table
 * is built at compile time and never changes, so lookups need no lock and the pointers they return
 * stay valid for the life of the program.
 */
#include "service/riven/stat_tags.hpp"

#include <algorithm>
#include <iterator>

namespace cv::service::riven {
namespace {

// In the order of the pages' table.
constexpr KnownStat stats[] = {
    {"SplicedAmmoEff", true},
    {"WeaponAmmoMaxMod", false},
    {"SplicedBlast", true},
    {"WeaponFreezeDamageMod", false},
    {"WeaponMeleeComboBonusOnHitMod", false},
    {"WeaponMeleeComboPointsOnHitMod", false},
    {"ComboDurationMod", false},
    {"WeaponMeleeComboEfficiencyMod", false},
    {"SplicedCorrosive", true},
    {"WeaponCritChanceMod", false},
    {"WeaponCritDamageMod", false},
    {"WeaponDamageAmountMod", false},
    {"WeaponMeleeDamageMod", false},
    {"WeaponElectricityDamageMod", false},
    {"WeaponMeleeFinisherDamageMod", false},
    {"WeaponFireRateMod", false},
    {"SplicedGas", true},
    {"WeaponFireDamageMod", false},
    {"SplicedHeavyWindup", true},
    {"WeaponImpactDamageMod", false},
    {"WeaponMeleeComboInitialBonusMod", false},
    {"WeaponClipMaxMod", false},
    {"SplicedHolsterReload", true},
    {"SplicedMagnetic", true},
    {"SplicedHeavyDmg", true},
    {"WeaponFireIterationsMod", false},
    {"SplicedParryAngle", true},
    {"WeaponProjectileSpeedMod", false},
    {"WeaponPunctureDepthMod", false},
    {"WeaponArmorPiercingDamageMod", false},
    {"SplicedRadiation", true},
    {"WeaponMeleeRangeIncMod", false},
    {"WeaponRecoilReductionMod", false},
    {"WeaponReloadSpeedMod", false},
    {"SplicedSlamDmg", true},
    {"WeaponSlashDamageMod", false},
    {"SlideAttackCritChanceMod", false},
    {"SplicedStatusDmg", true},
    {"WeaponStunChanceMod", false},
    {"WeaponProcTimeMod", false},
    {"WeaponToxinDamageMod", false},
    {"SplicedViral", true},
    {"WeaponFactionDamageCorpus", false},
    {"WeaponMeleeFactionDamageCorpus", false},
    {"WeaponFactionDamageGrineer", false},
    {"WeaponMeleeFactionDamageGrineer", false},
    {"WeaponMeleeFactionDamageInfested", false},
    {"WeaponFactionDamageInfested", false},
    {"SplicedOrokin", true},
    {"SplicedScaldra", true},
    {"SplicedTechrot", true},
    {"SplicedWeakpointCC", true},
    {"SplicedWeakpointDmg", true},
    {"WeaponZoomFovMod", false},
};

}  // namespace

const KnownStat* known_stat(std::string_view tag) {
  // A linear scan, because the table follows the pages' order and is not sorted by tag; a binary
  // search would miss entries. The comparison is exact: "SplicedGas" finds the entry marked true,
  // while "splicedgas" and an empty tag find nothing.
  auto found = std::find_if(std::begin(stats), std::end(stats), [&](const KnownStat& stat) { return stat.tag == tag; });
  // The search gives the end of the array when nothing matches. That becomes null, since the end
  // pointer must not be dereferenced.
  return found == std::end(stats) ? nullptr : found;
}

}  // namespace cv::service::riven
