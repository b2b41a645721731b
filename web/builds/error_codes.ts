// The builds feature's codes, as service/builds/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const BUILD_ERRORS = {
  badCode: 'BUILD_BAD_CODE',
  notFound: 'BUILD_NOT_FOUND',
  notVisible: 'BUILD_NOT_VISIBLE',
  notOwner: 'BUILD_NOT_OWNER',
  titleRequired: 'BUILD_TITLE_REQUIRED',
  titleTooLong: 'BUILD_TITLE_TOO_LONG',
  descriptionTooLong: 'BUILD_DESCRIPTION_TOO_LONG',
  badCategory: 'BUILD_BAD_CATEGORY',
  badVisibility: 'BUILD_BAD_VISIBILITY',
  unknownObject: 'BUILD_UNKNOWN_OBJECT',
  badSlot: 'BUILD_BAD_SLOT',
  unknownMod: 'BUILD_UNKNOWN_MOD',
  modDoesNotFit: 'BUILD_MOD_DOES_NOT_FIT',
  duplicateMod: 'BUILD_DUPLICATE_MOD',
  exilusUtilityOnly: 'BUILD_EXILUS_UTILITY_ONLY',
  unknownAbility: 'BUILD_UNKNOWN_ABILITY',
  unknownIcon: 'BUILD_UNKNOWN_ICON',
} as const
