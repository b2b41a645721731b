// The riven feature's codes, as service/riven/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const RIVEN_ERRORS = {
  ocrNotImage: 'RIVEN_OCR_NOT_IMAGE',
  ocrImageTooLarge: 'RIVEN_OCR_IMAGE_TOO_LARGE',
  ocrBusy: 'RIVEN_OCR_BUSY',
  listingUnknownWeapon: 'RIVEN_LISTING_UNKNOWN_WEAPON',
  listingTraitCount: 'RIVEN_LISTING_TRAIT_COUNT',
  listingUnknownStat: 'RIVEN_LISTING_UNKNOWN_STAT',
  listingDuplicateStat: 'RIVEN_LISTING_DUPLICATE_STAT',
  listingValueMissing: 'RIVEN_LISTING_VALUE_MISSING',
  listingShape: 'RIVEN_LISTING_SHAPE',
  listingPolarity: 'RIVEN_LISTING_POLARITY',
  listingRank: 'RIVEN_LISTING_RANK',
  listingRolls: 'RIVEN_LISTING_ROLLS',
  listingPrice: 'RIVEN_LISTING_PRICE',
} as const
