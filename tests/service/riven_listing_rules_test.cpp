// The listing rules as a table: a sound draft passes, and each way of breaking one rule is
// refused with that rule's code, the first broken rule first.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "service/riven/listing_rules.hpp"

namespace cv::service::riven {
namespace {

// Two positives and one negative, which satisfies the rules as it stands. Each call builds a new
// draft, so a test can break one field without touching another test's draft. The values are set
// by position, so their order must follow the fields of ListingDraft.
ListingDraft sound_draft() {
  return {"acceltra_prime",
          "Acceltra",
          {{"WeaponCritChanceMod", "暴击几率", 120.5, false},
           {"WeaponFireIterationsMod", "多重射击", 80.2, false},
           {"WeaponZoomFovMod", "变焦", 30.1, true}},
          "naramon",
          8,
          8,
          0,
          150};
}

// A verdict that holds something means a refusal; an empty one means the draft passed, shown here
// as "".
std::string code_of(const ListingDraft& draft) {
  Verdict verdict = check_listing(draft);
  return verdict ? verdict->code : "";
}

TEST(RivenListingRules, KnowsTheWeaponsOfTheGeneratedList) {
  EXPECT_EQ(weapon_family("acceltra_prime"), std::optional<std::string_view>("Acceltra"));
  // This name cannot be had by capitalising the slug, so it shows that the family is looked up in
  // the list.
  EXPECT_EQ(weapon_family("ack_brunt"), std::optional<std::string_view>("Ack & Brunt"));
  EXPECT_EQ(weapon_family("no_such_gun"), std::nullopt);
}

TEST(RivenListingRules, EachBrokenRuleHasItsCode) {
  using Change = std::function<void(ListingDraft&)>;
  // Each case changes a sound draft and names the code expected, with "" for a draft that still
  // passes. Limits are tested from both sides where it matters: a price of 999999 passes and 1e6
  // is refused.
  struct {
    const char* what;
    Change change;
    std::string code;
  } cases[] = {
      {"sound", [](ListingDraft&) {}, ""},
      {"two positives alone", [](ListingDraft& d) { d.traits.pop_back(); }, ""},
      {"three positives and a negative",
       [](ListingDraft& d) {
         // Gives three positives and one negative, so four traits are allowed when the shape is
         // right.
         d.traits.insert(d.traits.begin(), {"WeaponDamageAmountMod", "伤害", 150, false});
       },
       ""},
      {"the highest price", [](ListingDraft& d) { d.price = 999999; }, ""},
      {"unknown weapon", [](ListingDraft& d) { d.weapon_slug = "no_such_gun"; }, "RIVEN_LISTING_UNKNOWN_WEAPON"},
      {"weapon of another family", [](ListingDraft& d) { d.weapon_family = "Boltor"; }, "RIVEN_LISTING_UNKNOWN_WEAPON"},
      {"one trait", [](ListingDraft& d) { d.traits.resize(1); }, "RIVEN_LISTING_TRAIT_COUNT"},
      {"five traits",
       [](ListingDraft& d) {
         // Two more traits with different tags bring the three to five, so no repeated tag is
         // involved when the count is refused.
         d.traits.push_back({"WeaponDamageAmountMod", "", 1, false});
         d.traits.push_back({"WeaponStunChanceMod", "", 1, false});
       },
       "RIVEN_LISTING_TRAIT_COUNT"},
      {"unknown tag", [](ListingDraft& d) { d.traits[1].tag = "WeaponMagicMod"; }, "RIVEN_LISTING_UNKNOWN_STAT"},
      {"tag twice", [](ListingDraft& d) { d.traits[1].tag = d.traits[0].tag; }, "RIVEN_LISTING_DUPLICATE_STAT"},
      {"value missing", [](ListingDraft& d) { d.traits[2].value.reset(); }, "RIVEN_LISTING_VALUE_MISSING"},
      {"value not finite", [](ListingDraft& d) { d.traits[0].value = std::numeric_limits<double>::infinity(); },
       "RIVEN_LISTING_VALUE_MISSING"},
      {"one positive", [](ListingDraft& d) { d.traits[1].neg = true; }, "RIVEN_LISTING_SHAPE"},
      {"four positives",
       [](ListingDraft& d) {
         // Turning the negative into a positive and adding another makes four positives. Four
         // traits are an allowed count, so it is the shape rule that must refuse them.
         d.traits[2].neg = false;
         d.traits.push_back({"WeaponDamageAmountMod", "", 1, false});
       },
       "RIVEN_LISTING_SHAPE"},
      {"two negatives",
       [](ListingDraft& d) {
         // With the draft's own negative this makes two positives and two negatives, again an
         // allowed count in a refused shape.
         d.traits.push_back({"WeaponReloadSpeedMod", "", 1, true});
       },
       "RIVEN_LISTING_SHAPE"},
      {"no polarity", [](ListingDraft& d) { d.polarity = ""; }, "RIVEN_LISTING_POLARITY"},
      {"another polarity", [](ListingDraft& d) { d.polarity = "zenurik"; }, "RIVEN_LISTING_POLARITY"},
      {"rank below full", [](ListingDraft& d) { d.rank = 7; }, "RIVEN_LISTING_RANK"},
      {"max rank other than 8", [](ListingDraft& d) { d.max_rank = 10; }, "RIVEN_LISTING_RANK"},
      {"negative rolls", [](ListingDraft& d) { d.rolls = -1; }, "RIVEN_LISTING_ROLLS"},
      {"fractional rolls", [](ListingDraft& d) { d.rolls = 2.5; }, "RIVEN_LISTING_ROLLS"},
      {"price 0", [](ListingDraft& d) { d.price = 0; }, "RIVEN_LISTING_PRICE"},
      {"fractional price", [](ListingDraft& d) { d.price = 12.5; }, "RIVEN_LISTING_PRICE"},
      {"price not a number", [](ListingDraft& d) { d.price = std::nan(""); }, "RIVEN_LISTING_PRICE"},
      {"price too high", [](ListingDraft& d) { d.price = 1e6; }, "RIVEN_LISTING_PRICE"},
      {"the weapon before the price",
       [](ListingDraft& d) {
         // Both the weapon and the price are broken here. The weapon's code must come back, which
         // fixes the order of the checks: moving the price check first would fail this case.
         d.weapon_slug = "";
         d.price = 0;
       },
       "RIVEN_LISTING_UNKNOWN_WEAPON"},
  };
  for (const auto& c : cases) {
    ListingDraft draft = sound_draft();
    c.change(draft);
    EXPECT_EQ(code_of(draft), c.code) << c.what;
  }
}

TEST(RivenListingRules, TraitNamesAreShortPlainText) {
  ListingDraft draft = sound_draft();
  // Forty letters pass and the forty-first is refused. They are one byte each, so this does not
  // tell whether the limit counts bytes or characters.
  draft.traits[0].zh = std::string(40, 'a');
  EXPECT_EQ(code_of(draft), "");
  draft.traits[0].zh += "a";
  EXPECT_EQ(code_of(draft), "BAD_REQUEST");
  // U+202E is an invisible mark that reverses the direction of the text after it. The name is far
  // shorter than forty, so the mark itself is what gets it refused.
  draft.traits[0].zh = "暴击\u202e几率";
  EXPECT_EQ(code_of(draft), "BAD_REQUEST");
}

}  // namespace
}  // namespace cv::service::riven
