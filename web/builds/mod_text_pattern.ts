// Compiles the translator's English notation into regular expressions. Every part is bounded
// (no quantifier inside another), so no input can make a match backtrack without end; words
// are whole words by look-arounds in which Han characters count as word characters (the
// ASCII-only \b would take a Han character for a boundary).

/** What a word is made of: Latin letters, digits, underscores and Han characters. */
export const WORD_CHAR = String.raw`[A-Za-z0-9_\p{Script=Han}]`
export const WORD_START = `(?<!${WORD_CHAR})`
export const WORD_END = `(?!${WORD_CHAR})`
export const NUMBER = String.raw`(\d[\d,]*(?:\.\d+)?)`
/** W: one word of letters, digits, underscores or Han characters. */
export const ONE_WORD = `(${WORD_CHAR}+)`

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&')

// Case is ignored by spelling each letter both ways rather than by the "i" flag: with "i", every
// Unicode class must be case-closed when the expression is compiled, which makes compiling the
// several hundred rules slow.
export const caseless = (text: string) => escape(text).replace(/[a-z]/gi, (letter) => `[${letter.toLowerCase()}${letter.toUpperCase()}]`)

// Pieces of the notation, tried in this order at each position.
const PIECES: readonly (readonly [RegExp, (match: RegExpExecArray) => string])[] = [
  [/^\[([^\]]*)\]/, (m) => `(?:${compileNotation(m[1])})?`],
  [/^\((s|es|n|x)\)/, (m) => `(?:${caseless(m[1])})?`],
  [/^\(a\) /, () => String.raw`(?:[aA]\s*)?`],
  [/^\( ?/, () => String.raw`\(\s*`],
  [/^ \/ /, () => String.raw`\s*\/\s*`],
  [/^ :/, () => String.raw`\s*:`],
  [/^pick up/, () => `${caseless('pick')}\\s*${caseless('up')}`],
  [/^k-\/ drive/, () => `${caseless('k')}(?:-|\\s+)?${caseless('drive')}`],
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
      out += caseless(rest[0])
      rest = rest.slice(1)
    }
  }
  return out
}

const startsWord = (notation: string) => /^\w/.test(notation)
const endsWord = (notation: string) => /\w$|\((s|es|n|x)\)$|\]$/.test(notation)

// The start boundary of a pattern. After a leading letter it looks back past that letter, so
// the engine can scan for the letter first instead of testing the boundary at every position.
function withStart(notation: string, source: string): string {
  if (!startsWord(notation)) return source
  const letter = /^\[[a-z][A-Z]\]/.exec(source)
  if (letter) return `${letter[0]}(?<!${WORD_CHAR}.)${source.slice(letter[0].length)}`
  return WORD_START + source
}

/** The pattern as a global, Unicode expression matching whole words in any case. */
export function wholeWords(notation: string, prefix = '', suffix = ''): RegExp {
  const end = endsWord(notation) ? WORD_END : ''
  return new RegExp(`${prefix}${withStart(notation, compileNotation(notation))}${end}${suffix}`, 'gu')
}
