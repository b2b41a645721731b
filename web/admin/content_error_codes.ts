// The codes of the console's content and settings, as service/admin/content_errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const ADMIN_CONTENT_ERRORS = {
  feedbackGone: 'ADMIN_FEEDBACK_NOT_FOUND',
  announcementGone: 'ADMIN_ANNOUNCEMENT_NOT_FOUND',
  badAnnouncement: 'ADMIN_BAD_ANNOUNCEMENT',
  titleGone: 'ADMIN_TITLE_NOT_FOUND',
  titleHeld: 'ADMIN_TITLE_HELD',
  titleNotHeld: 'ADMIN_TITLE_NOT_HELD',
  userGone: 'ADMIN_USER_NOT_FOUND',
  badSettings: 'ADMIN_BAD_SETTINGS',
  syncAddressRefused: 'ADMIN_SYNC_ADDRESS_REFUSED',
  syncUnreachable: 'ADMIN_SYNC_UNREACHABLE',
  badAliases: 'ADMIN_BAD_ALIASES',
} as const
