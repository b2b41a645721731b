import { expect, it } from 'vitest'
import { DEFAULT_TITLE_COLOR, pickerValue, previewColor } from './title_color'

it.each([
  ['three digits, doubled', '#abc', '#aabbcc', '#abc'],
  ['six digits', '#12AB9f', '#12ab9f', '#12AB9f'],
  ['five digits: the picker stays, the preview falls back', '#abcde', '#101010', DEFAULT_TITLE_COLOR],
  ['seven digits', '#abcdef1', '#101010', DEFAULT_TITLE_COLOR],
  ['four digits', '#abcd', '#101010', '#abcd'],
  ['eight digits: the picker stays, the preview takes it', '#11223344', '#101010', '#11223344'],
  ['no "#"', 'abc', '#101010', DEFAULT_TITLE_COLOR],
  ['a colour name', 'red', '#101010', DEFAULT_TITLE_COLOR],
  ['blank', '', '#101010', DEFAULT_TITLE_COLOR],
])('%s', (_case, text, picker, preview) => {
  expect(pickerValue(text, '#101010')).toBe(picker)
  expect(previewColor(text)).toBe(preview)
})
