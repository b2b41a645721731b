// The riven feature's codes, as service/riven/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const RIVEN_ERRORS = {
  ocrNotImage: 'RIVEN_OCR_NOT_IMAGE',
  ocrImageTooLarge: 'RIVEN_OCR_IMAGE_TOO_LARGE',
  ocrBusy: 'RIVEN_OCR_BUSY',
} as const
