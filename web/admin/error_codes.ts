// The staff service's codes, as service/admin/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const ADMIN_ERRORS = {
  userNotFound: 'ADMIN_USER_NOT_FOUND',
  reportNotFound: 'ADMIN_REPORT_NOT_FOUND',
  reportDecided: 'ADMIN_REPORT_DECIDED',
  penaltyNotFound: 'ADMIN_PENALTY_NOT_FOUND',
  penaltyOver: 'ADMIN_PENALTY_OVER',
  appealNotFound: 'ADMIN_APPEAL_NOT_FOUND',
  appealDecided: 'ADMIN_APPEAL_DECIDED',
  permanentNotReducible: 'ADMIN_PERMANENT_NOT_REDUCIBLE',
  unknownRole: 'ADMIN_UNKNOWN_ROLE',
  ownAccount: 'ADMIN_OWN_ACCOUNT',
  ownerOnly: 'ADMIN_OWNER_ONLY',
} as const
