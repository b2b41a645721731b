// A title's colour as the editor keeps it: a free text of up to 16 characters beside a colour
// picker. The picker only takes "#rrggbb", so a text it cannot show leaves it as it was.

export const DEFAULT_TITLE_COLOR = '#9333ea'
export const COLOR_TEXT_MAX = 16
export const TITLE_NAME_MAX = 24

const PICKER_TEXT = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i
// A colour the page can draw: 3, 4, 6 or 8 digits (five or seven are no colour at all).
const PREVIEW_TEXT = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i

/** The picker's value for a typed colour: three digits doubled, six as they are, anything else keeps the current one. */
export function pickerValue(text: string, current: string): string {
  const match = PICKER_TEXT.exec(text.trim())
  if (!match) return current
  const digits = match[1]!.length === 3 ? [...match[1]!].map((digit) => digit + digit).join('') : match[1]!
  return `#${digits.toLowerCase()}`
}

/** The colour the preview tag is drawn in: a hexadecimal colour text, else the default. */
export function previewColor(text: string): string {
  const trimmed = text.trim()
  return PREVIEW_TEXT.test(trimmed) ? trimmed : DEFAULT_TITLE_COLOR
}
