// The relic feature's codes, as service/relics/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const RELIC_ERRORS = {
  badSlugs: 'RELIC_BAD_SLUGS',
  badQuoteStatus: 'RELIC_BAD_QUOTE_STATUS',
  unknownSetting: 'RELIC_UNKNOWN_SETTING',
  settingTooLarge: 'RELIC_SETTING_TOO_LARGE',
} as const
