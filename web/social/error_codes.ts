// The social feature's codes (friends, direct messages, groups, the own profile, squads,
// knocks, reports), as service/social/errors.hpp spells them (web/shell/error_codes.test.ts
// keeps the two alike).
export const SOCIAL_ERRORS = {
  friendIdInvalid: 'FRIEND_ID_INVALID',
  friendNotFound: 'FRIEND_NOT_FOUND',
  friendRequestNotFound: 'FRIEND_REQUEST_NOT_FOUND',
  friendUserNotFound: 'FRIEND_USER_NOT_FOUND',
  friendSelf: 'FRIEND_SELF',
  friendAlready: 'FRIEND_ALREADY',
  friendRequestPending: 'FRIEND_REQUEST_PENDING',
  friendRequestRefused: 'FRIEND_REQUEST_REFUSED',
  friendLimit: 'FRIEND_LIMIT',
  friendNotInRoom: 'FRIEND_NOT_IN_ROOM',
  friendAlreadyInRoom: 'FRIEND_ALREADY_IN_ROOM',
  dmEmpty: 'DM_EMPTY',
  dmTooLong: 'DM_TOO_LONG',
  dmNotFound: 'DM_NOT_FOUND',
  dmNotSender: 'DM_NOT_SENDER',
  dmRecallExpired: 'DM_RECALL_EXPIRED',
  groupNameEmpty: 'GROUP_NAME_EMPTY',
  groupNameTooLong: 'GROUP_NAME_TOO_LONG',
  groupNotFound: 'GROUP_NOT_FOUND',
  groupLimit: 'GROUP_LIMIT',
  lfgNoteTooLong: 'LFG_NOTE_TOO_LONG',
  signatureTooLong: 'SIGNATURE_TOO_LONG',
  socialTextControls: 'SOCIAL_TEXT_CONTROLS',
  squadSize: 'SQUAD_SIZE',
  knockNotNeeded: 'KNOCK_NOT_NEEDED',
  knockNotFriend: 'KNOCK_NOT_FRIEND',
  reportDetailLength: 'REPORT_DETAIL_LENGTH',
  reportCategory: 'REPORT_CATEGORY',
  reportSelf: 'REPORT_SELF',
  reportTargetNotFound: 'REPORT_TARGET_NOT_FOUND',
  reportMessageNotFound: 'REPORT_MESSAGE_NOT_FOUND',
  reportPending: 'REPORT_PENDING',
  notifyPrefsInvalid: 'NOTIFY_PREFS_INVALID',
} as const

// The feedback feature's codes, as service/feedback/errors.hpp spells them.
export const FEEDBACK_ERRORS = {
  badImage: 'FEEDBACK_BAD_IMAGE',
} as const
