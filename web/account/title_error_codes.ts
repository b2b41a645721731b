// The titles feature's codes, as service/titles/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const TITLE_ERRORS = {
  notOwned: 'TITLE_NOT_OWNED',
  badColor: 'TITLE_BAD_COLOR',
  badName: 'TITLE_BAD_NAME',
} as const
