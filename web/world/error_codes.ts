// The world feature's codes (modules, subscriptions, the adversary vendors' reports), as
// service/world/errors.hpp spells them (web/shell/error_codes.test.ts keeps the two alike).
export const WORLD_ERRORS = {
  unknownModule: 'WORLD_UNKNOWN_MODULE',
  subKindInvalid: 'WORLD_SUB_KIND_INVALID',
  subTargetInvalid: 'WORLD_SUB_TARGET_INVALID',
  subTargetTooLong: 'WORLD_SUB_TARGET_TOO_LONG',
  subLeadInvalid: 'WORLD_SUB_LEAD_INVALID',
  subTimeInvalid: 'WORLD_SUB_TIME_INVALID',
  subLimit: 'WORLD_SUB_LIMIT',
  advVendorInvalid: 'WORLD_ADV_VENDOR_INVALID',
  advPeriodStale: 'WORLD_ADV_PERIOD_STALE',
  advWeaponUnknown: 'WORLD_ADV_WEAPON_UNKNOWN',
  advElementInvalid: 'WORLD_ADV_ELEMENT_INVALID',
  advPctInvalid: 'WORLD_ADV_PCT_INVALID',
  advEntriesInvalid: 'WORLD_ADV_ENTRIES_INVALID',
  advEditDenied: 'WORLD_ADV_EDIT_DENIED',
  advEntryNotFound: 'WORLD_ADV_ENTRY_NOT_FOUND',
  advFlagRefused: 'WORLD_ADV_FLAG_REFUSED',
  advNoteTooLong: 'WORLD_ADV_NOTE_TOO_LONG',
} as const
