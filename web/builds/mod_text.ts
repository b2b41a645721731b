// Mod stat lines from English into Chinese by fixed glossaries and rewrites, line by line.
// Numbers and units stay; English the tables do not know stays too. The result is plain text
// for text nodes, never markup.
import {
  DAMAGE_TAGS,
  DAMAGE_WORDS,
  FILLER_WORDS,
  LATE_DAMAGE_WORDS,
  PHRASE_REWRITES,
  STAT_NAMES,
  TARGET_STAT_WORDS,
  TARGET_WORDS,
  TRIGGER_PHRASES,
  WORD_RULES,
  type Row,
} from './mod_text_tables'
import { WORD_CHAR, WORD_END, WORD_START, caseless, compileNotation, wholeWords } from './mod_text_pattern'

const LINE_BREAK = /\r?\n|\\n/
const HAN = /\p{Script=Han}/u

const normal = (text: string) => text.toLowerCase().replace(/\s+/g, ' ').trim()

interface Rule {
  pattern: RegExp
  chinese: string | ((match: string, ...groups: string[]) => string)
}

const rule = ([english, chinese]: Row): Rule => ({ pattern: wholeWords(english), chinese })

// A W of the "status" rewrites is rewritten only when it is a damage word or holds Han characters.
const isStatusWord = (word: string) => Object.hasOwn(DAMAGE_WORDS, word.toLowerCase()) || HAN.test(word)
const STATUS_ROWS = new Set(['per W status', 'W status stacks', 'W status'])
const STATUS_FOLLOWERS = `(?!\\s+(?:${['stack', 'stacks', 'chance', 'effect', 'effects', 'duration', 'damage'].map(caseless).join('|')})${WORD_END})`

function phraseRule(row: Row): Rule {
  const [english, chinese] = row
  if (!STATUS_ROWS.has(english)) return rule(row)
  const pattern = english === 'W status' ? wholeWords(english, '', STATUS_FOLLOWERS) : wholeWords(english)
  // The word goes in already translated: glued to Han characters, the later damage-word step
  // would no longer see it as a word.
  const named = (word: string) => DAMAGE_WORDS[word.toLowerCase()] ?? word
  return { pattern, chinese: (match, word: string) => (isStatusWord(word) ? chinese.replace('$1', named(word)) : match) }
}

// Alternations of table keys, longest first, as one whole-word expression.
function keysPattern(keys: readonly string[], compile: (key: string) => string): RegExp {
  const sorted = [...keys].sort((a, b) => b.length - a.length)
  return new RegExp(`${WORD_START}(?:${sorted.map(compile).join('|')})${WORD_END}`, 'gu')
}
const literal = (key: string) => caseless(key).replace(/ /g, '\\s+')

const STAT_BY_KEY = new Map(STAT_NAMES.map(([key, chinese]) => [key, chinese]))
const STAT_PATTERN = new RegExp(
  `(?:${[...STAT_NAMES.map(([key]) => key)]
    .sort((a, b) => b.length - a.length)
    .map((key) => (/^[a-z]/.test(key) ? WORD_START : '') + literal(key) + (/[a-z]$/.test(key) ? WORD_END : ''))
    .join('|')})`,
  'gu',
)

const TRIGGERS: Rule[] = [
  ...TRIGGER_PHRASES.slice(
    0,
    TRIGGER_PHRASES.findIndex(([english]) => english.startsWith('while sliding')),
  ).map((row) => ({
    pattern: wholeWords(row[0], '^'),
    chinese: row[1],
  })),
  // "on <words> status effect(s)" and "on <words> status": one lazy run of words, anchored.
  {
    pattern: new RegExp(String.raw`^[oO][nN]\s+(?:(.+?)\s+)?${caseless('status')}\s+${caseless('effect')}[sS]?${WORD_END}`, 'u'),
    chinese: (_m, words = '') => `${words}异常触发时`,
  },
  {
    pattern: new RegExp(String.raw`^[oO][nN]\s+(?:(.+?)\s+)?${caseless('status')}${WORD_END}`, 'u'),
    chinese: (_m, words = '') => `${words}异常时`,
  },
  { pattern: /^[oO][nN]\s+(\p{Script=Han}{2,})\s*:/u, chinese: (_m, word: string) => `${word}异常时:` },
  ...TRIGGER_PHRASES.slice(TRIGGER_PHRASES.findIndex(([english]) => english.startsWith('while sliding'))).map((row) => ({
    pattern: wholeWords(row[0], '^'),
    chinese: row[1],
  })),
]

const TARGETS = TARGET_WORDS.map(([english, chinese]) => ({ pattern: new RegExp(`^${compileNotation(english)}$`, 'u'), chinese }))
const STAT_TO_TARGET = new RegExp(
  `${WORD_START}(${[...TARGET_STAT_WORDS]
    .sort((a, b) => b.length - a.length)
    .map(literal)
    .join('|')})\\s+to\\s+(${TARGET_WORDS.map(([english]) => compileNotation(english))
    .sort((a, b) => b.length - a.length)
    .join('|')})${WORD_END}`,
  'gu',
)

const PHRASES = PHRASE_REWRITES.map(phraseRule)
const WORD_RULES_COMPILED = WORD_RULES.map(rule)
const FILLER_PATTERN = keysPattern(Object.keys(FILLER_WORDS), literal)
const LATE_DAMAGE_PATTERN = keysPattern(LATE_DAMAGE_WORDS, literal)
const DAMAGE_TAG = new RegExp(String.raw`<DT_([A-Z_]+?)(_COLOR)?>\s*(${WORD_CHAR}+)?`, 'gu')
const LEADING_VALUE = /^([+-]?\d[\d,]*(?:\.\d+)?)([%s]?)\s*(.*)$/su

function replaceAll(text: string, { pattern, chinese }: Rule): string {
  pattern.lastIndex = 0
  return typeof chinese === 'string' ? text.replace(pattern, chinese) : text.replace(pattern, chinese)
}

function damageTag(name: string, colour: string | undefined): string {
  const written = `${name}${colour ?? ''}`
  return DAMAGE_TAGS[`DT_${name}_COLOR`] ?? DAMAGE_TAGS[`DT_${written}`] ?? name
}

function replaceDamageTags(text: string): string {
  return text.replace(DAMAGE_TAG, (_match, name: string, colour: string | undefined, word: string | undefined) => {
    const chinese = damageTag(name, colour)
    if (!word) return chinese
    return Object.hasOwn(DAMAGE_WORDS, word.toLowerCase()) ? chinese : chinese + word
  })
}

function applyTrigger(text: string): string {
  for (const trigger of TRIGGERS) {
    trigger.pattern.lastIndex = 0
    if (!trigger.pattern.test(text)) continue
    return replaceAll(text, trigger).replace(/:\s*/, '：')
  }
  return text
}

function statToTarget(text: string): string {
  return text.replace(STAT_TO_TARGET, (match, stat: string, target: string) => {
    const statChinese = STAT_BY_KEY.get(normal(stat))
    const targetChinese = TARGETS.find((entry) => entry.pattern.test(target))?.chinese
    return statChinese && targetChinese ? `对${targetChinese}的${statChinese}` : `${stat} to ${target}`
  })
}

function cleanUp(text: string): string {
  return text
    .replace(/(\d[\d,]*(?:\.\d+)?)%\/s/g, '每秒 $1%')
    .replace(/\/s(?![A-Za-z0-9_])/g, '/秒')
    .replace(/\s+([,.;:])/g, '$1')
    .replace(/\s+([，。；：）])/g, '$1')
    .replace(/([：，；])\s+/g, '$1')
    .replace(/(?<=\p{Script=Han})\s+(?=\p{Script=Han})/gu, '')
    .replace(/(\d)(?=\p{Script=Han})/gu, '$1 ')
    .replace(/(\p{Script=Han})(?=[A-Za-z])/gu, '$1 ')
    .replace(/[ \t]{2,}/g, ' ')
    .trim()
}

export function translateSentence(sentence: string): string {
  let text = applyTrigger(sentence.trim())
  text = statToTarget(text)
  for (const phrase of PHRASES) text = replaceAll(text, phrase)
  text = text.replace(STAT_PATTERN, (match) => STAT_BY_KEY.get(normal(match)) ?? match)
  for (const word of WORD_RULES_COMPILED) text = replaceAll(text, word)
  text = text.replace(LATE_DAMAGE_PATTERN, (match) => DAMAGE_WORDS[match.toLowerCase()] ?? match)
  text = text.replace(FILLER_PATTERN, (match) => FILLER_WORDS[match.toLowerCase()] ?? match)
  return cleanUp(text)
}

export function translateModLine(line: string): string {
  if (LINE_BREAK.test(line)) {
    return line
      .split(LINE_BREAK)
      .map(translateModLine)
      .filter((piece) => piece.trim() !== '')
      .join('\n')
  }
  const text = replaceDamageTags(line.trim())
  const value = LEADING_VALUE.exec(text)
  if (!value) return translateSentence(text)
  const [, number, unit, rest] = value
  const stat = STAT_BY_KEY.get(normal(rest))
  return `${number}${unit} ${stat ?? translateSentence(rest)}`.trimEnd()
}

export function translateModLines(lines: readonly string[]): string[] {
  return lines
    .flatMap((entry) => entry.split(LINE_BREAK))
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '')
    .map(translateModLine)
}
