// The trade feature's codes, as service/trade/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const TRADE_ERRORS = {
  badSlugs: 'TRADE_BAD_SLUGS',
  tooManySlugs: 'TRADE_TOO_MANY_SLUGS',
} as const
