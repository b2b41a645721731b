// Compiles the translator's English notation into regular expressions. Every part is bounded
// (no quantifier inside another), so no input can make a match backtrack without end; words
// are whole words by Unicode look-arounds, where a Han character counts as a boundary so that
// English glued to already translated text still matches.

/** A letter, digit or underscore that is not a Han character. */
const WORD_CHAR = String.raw`(?:(?!\p{Script=Han})[\p{L}\p{N}_])`
export const WORD_START = `(?<!${WORD_CHAR})`
export const WORD_END = `(?!${WORD_CHAR})`
export const NUMBER = String.raw`(\d[\d,]*(?:\.\d+)?)`
/** W: one word of letters, digits, underscores or Han characters. */
export const ONE_WORD = String.raw`([\p{L}\p{N}_]+)`

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&')

// Pieces of the notation, tried in this order at each position.
const PIECES: readonly (readonly [RegExp, (match: RegExpExecArray) => string])[] = [
  [/^\[([^\]]*)\]/, (m) => `(?:${compileNotation(m[1])})?`],
  [/^\((s|es|n|x)\)/, (m) => `(?:${m[1]})?`],
  [/^\(a\) /, () => String.raw`(?:a\s*)?`],
  [/^\( ?/, () => String.raw`\(\s*`],
  [/^ \/ /, () => String.raw`\s*\/\s*`],
  [/^ :/, () => String.raw`\s*:`],
  [/^pick up/, () => String.raw`pick\s*up`],
  [/^k-\/ drive/, () => String.raw`k(?:-|\s+)?drive`],
  [/^ /, () => String.raw`\s+`],
  [/^N ?(?=[s%])/, () => `${NUMBER}\\s*`],
  [/^N(?![A-Z])/, () => NUMBER],
  [/^W(?![A-Z])/, () => ONE_WORD],
  // Bounded, so an opening without its closing parenthesis costs a fixed look-ahead.
  [/^TEXT/, () => '([^()]{0,120})'],
  // Alternatives of one word ("ability/abilities"), each with its own optional letters.
  [/^[a-z'()]+(?:\/[a-z'()]+)+/, (m) => `(?:${m[0].split('/').map(compileNotation).join('|')})`],
]

/** The regular-expression source of one English pattern. */
export function compileNotation(notation: string): string {
  let out = ''
  let rest = notation
  while (rest) {
    let matched = false
    for (const [piece, make] of PIECES) {
      const found = piece.exec(rest)
      if (!found) continue
      out += make(found)
      rest = rest.slice(found[0].length)
      matched = true
      break
    }
    if (!matched) {
      out += escape(rest[0])
      rest = rest.slice(1)
    }
  }
  return out
}

const startsWord = (notation: string) => /^[\p{L}\p{N}_]/u.test(notation)
const endsWord = (notation: string) => /[\p{L}\p{N}_]$|\((s|es|n|x)\)$|\]$/u.test(notation)

// The start boundary of a pattern. After a leading letter it looks back past that letter, so
// the engine can scan for the letter first instead of testing the boundary at every position.
function withStart(notation: string, source: string): string {
  if (!startsWord(notation)) return source
  if (/^[a-z]/.test(source)) return `${source[0]}(?<!${WORD_CHAR}.)${source.slice(1)}`
  return WORD_START + source
}

/** The pattern as a global, case-insensitive, Unicode expression matching whole words. */
export function wholeWords(notation: string, prefix = '', suffix = ''): RegExp {
  const end = endsWord(notation) ? WORD_END : ''
  return new RegExp(`${prefix}${withStart(notation, compileNotation(notation))}${end}${suffix}`, 'giu')
}
