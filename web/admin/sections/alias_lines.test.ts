import { expect, it } from 'vitest'
import { aliasText, parseAliasLines } from './alias_lines'

it.each([
  ['one entry, sides trimmed', '  福马 =  forma blueprint ', [{ alias: '福马', target: 'forma blueprint' }]],
  ['blank lines dropped', '\n\n 催化 = orokin catalyst \r\n  \n', [{ alias: '催化', target: 'orokin catalyst' }]],
  ['nothing before "="', '= forma', []],
  ['spaces before "="', '   = forma', []],
  ['nothing after "="', '福马 =   ', []],
  ['no "="', '福马 forma', []],
  ['two "=": all after the first', 'a = b = c', [{ alias: 'a', target: 'b = c' }]],
])('%s', (_case, text, entries) => {
  expect(parseAliasLines(text)).toEqual(entries)
})

it('writes entries as lines that read back the same', () => {
  const entries = [
    { alias: '福马', target: 'forma blueprint' },
    { alias: '反应炉', target: 'orokin reactor' },
  ]
  expect(aliasText(entries)).toBe('福马 = forma blueprint\n反应炉 = orokin reactor')
  expect(parseAliasLines(aliasText(entries))).toEqual(entries)
})
