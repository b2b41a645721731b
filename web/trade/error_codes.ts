// The trade feature's codes, as service/trade/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const TRADE_ERRORS = {
  badSlugs: 'TRADE_BAD_SLUGS',
  tooManySlugs: 'TRADE_TOO_MANY_SLUGS',
  unknownSlug: 'TRADE_UNKNOWN_SLUG',
  badQty: 'TRADE_BAD_QTY',
  badDirection: 'TRADE_BAD_DIRECTION',
  badTerms: 'TRADE_BAD_TERMS',
  badRank: 'TRADE_BAD_RANK',
  badOption: 'TRADE_BAD_OPTION',
  orderNotFound: 'TRADE_ORDER_NOT_FOUND',
  claimNotFound: 'TRADE_CLAIM_NOT_FOUND',
  userNotFound: 'TRADE_USER_NOT_FOUND',
  notOwner: 'TRADE_NOT_OWNER',
  notParty: 'TRADE_NOT_PARTY',
  ownOrder: 'TRADE_OWN_ORDER',
  qtyExceeds: 'TRADE_QTY_EXCEEDS',
  termsLocked: 'TRADE_TERMS_LOCKED',
  orderClaimed: 'TRADE_ORDER_CLAIMED',
  orderClosed: 'TRADE_ORDER_CLOSED',
  notPublic: 'TRADE_NOT_PUBLIC',
} as const
