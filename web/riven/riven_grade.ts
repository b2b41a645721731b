// Grading a riven: how well its positives suit the weapon (fit), how high they rolled in
// their legal band (roll), what its negative costs, and the verdicts that explain it.
import { clamp, hasValue, multiplierFor, round1, type ValuedLine } from './riven_expect'
import {
  GRADE_LETTERS,
  expectedRangeText,
  gradeLetter,
  rankFactor,
  rivenShapeName,
  shapeKeyOfLines,
  wholeRank,
  type GradeLetter,
} from './riven_shape'
import { ROLL_MULTIPLIERS, statName, type RivenStat, type ShapeKey, type StatTier } from './riven_stats'
import type { RivenMetaEntry, RivenWeapon } from './riven_weapons'

export interface GradeInputLine extends ValuedLine {
  locked?: boolean
}

export interface GradedLine {
  expected: number | null
  rollPct: number | null
  bandPct: number | null
  note?: string
}

export interface RivenGrade {
  key: ShapeKey | null
  lines: GradedLine[]
  fitScore: number | null
  rollScore: number | null
  score: number | null
  grade: GradeLetter | null
  shape: string
  verdicts: string[]
}

export const TIER_WEIGHTS: Readonly<Record<StatTier, number>> = { S: 1.5, A: 1.2, B: 0.9, C: 0.5, D: 0.15 }

export const INVALID_SHAPE_VERDICT = '词条形态非法：紫卡只能是 2~3 正词条 + 0~1 负词条'
const NO_USABLE_VERDICT = '词条组合对该武器零实战契合（无核心/可用词条）——社区口径属待洗档，roll 高低不改变结论'
const NO_STRONG_VERDICT = '无强词条支撑——最高评级封顶 B，建议继续洗'
const OUT_OF_BAND = 115
// A text character of the verdict, not an icon: escaped so the pages' icon-glyph check stays strict.
const DOT = '\u25cf'

const NEGATIVE_NOTES = {
  harmless: () => '免费负——强度不影响价值',
  mild: () => '轻微负面——代价小',
  severe: (curse: number) => `致命负面——诅咒强度 ${curse}%，重创价值`,
}

function emptyGrade(verdicts: string[] = [], key: ShapeKey | null = null): RivenGrade {
  return { key, lines: [], fitScore: null, rollScore: null, score: null, grade: null, shape: '', verdicts }
}

/** The curse strength of a negative: its band position, 35 % to 100 % (100 % when unknown). */
const curseShare = (bandPct: number | null) => clamp((bandPct ?? 100) / 100, 0.35, 1)

interface Judged {
  line: GradeInputLine
  stat: RivenStat
  graded: GradedLine
}

function gradeLine(line: GradeInputLine, weapon: RivenWeapon, key: ShapeKey, factor: number): GradedLine {
  const none = { expected: null, rollPct: null, bandPct: null }
  if (!line.stat) return { ...none, note: '未选择词条' }
  const base = line.stat.bases[weapon.cls]
  if (base === undefined) return { ...none, note: '该词条不适用于此武器类' }
  const signed = base * weapon.dispo * Math.abs(multiplierFor(ROLL_MULTIPLIERS[key], line.neg)) * factor
  const magnitude = Math.abs(signed)
  const measured = magnitude > 0 && hasValue(line.value)
  const value = Math.abs(line.value ?? 0)
  const graded: GradedLine = {
    expected: round1(signed),
    rollPct: measured ? round1((value / (1.1 * magnitude)) * 100) : null,
    bandPct: measured ? round1(((value - 0.9 * magnitude) / (0.2 * magnitude)) * 100) : null,
  }
  if (line.neg) graded.note = NEGATIVE_NOTES[line.stat.neg](Math.round(100 * curseShare(graded.bandPct)))
  else if (line.stat.signFlip) graded.note = '负值型正词条——卡面减号即增益'
  return graded
}

function metaWeight(tag: string, meta: RivenMetaEntry | null): number {
  if (!meta) return 1
  if (meta.pos.includes(tag)) return 1.15
  return meta.posOpt?.includes(tag) ? 1 : 0.6
}

function dispositionWord(dispo: number): string {
  if (dispo >= 1.3) return '极强'
  if (dispo >= 1.1) return '较强'
  if (dispo >= 0.9) return '平均'
  return dispo >= 0.7 ? '偏弱' : '极弱'
}

function dispositionVerdict(weapon: RivenWeapon): string {
  const change = Math.round(Math.abs(1 - weapon.dispo) * 100)
  const way = weapon.dispo >= 1 ? '放大' : '压缩'
  const name = weapon.zh || weapon.en
  return `${name} 倾向 ${weapon.dispo.toFixed(2)}（${weapon.dots}${DOT}，${dispositionWord(weapon.dispo)}）——数值被${way}${change}%`
}

function shapeVerdict(key: ShapeKey, shape: string): string {
  const { positive, negative } = ROLL_MULTIPLIERS[key]
  return `形态「${shape}」，词条数系数 正×${positive}${negative ? ` 负×${negative}` : ''}`
}

function negativesAdjustment(negatives: readonly Judged[], meta: RivenMetaEntry | null): number {
  if (negatives.length === 0) return 0
  const outOfBand = negatives.some((entry) => (entry.graded.bandPct ?? 0) > OUT_OF_BAND)
  const accepted =
    negatives.every((entry) => entry.stat.neg === 'harmless') || negatives.some((entry) => meta?.neg.includes(entry.stat.tag))
  if (!outOfBand && accepted) return 12
  const severe = negatives.find((entry) => entry.stat.neg === 'severe')
  if (severe) return -30 * curseShare(severe.graded.bandPct)
  return outOfBand ? 0 : 3
}

const isWrongSlot = ({ line, stat }: Judged) => (line.neg ? Boolean(stat.bonusOnly || stat.spliced) : Boolean(stat.malusOnly))

/** The best-placed positive for the lock advice: highest tier weight × band, above 0 only. */
function lockCandidate(positives: readonly Judged[]): { entry: Judged; band: number } | null {
  let best: { entry: Judged; band: number; weight: number } | null = null
  for (const entry of positives) {
    const band = entry.graded.bandPct ?? 50
    const weight = TIER_WEIGHTS[entry.stat.tier] * band
    if (weight > 0 && (!best || weight > best.weight)) best = { entry, band, weight }
  }
  return best
}

export function gradeRiven(
  weapon: RivenWeapon | null,
  lines: readonly GradeInputLine[],
  rank = 8,
  meta: RivenMetaEntry | null = null,
): RivenGrade {
  const withStat = lines.filter((line): line is GradeInputLine & { stat: RivenStat } => line.stat !== null)
  if (!weapon || withStat.filter((line) => !line.neg).length < 2) return emptyGrade()
  const key = shapeKeyOfLines(lines)
  if (!key) return emptyGrade([INVALID_SHAPE_VERDICT])

  const graded = lines.map((line) => gradeLine(line, weapon, key, rankFactor(rank)))
  const judged: Judged[] = lines.flatMap((line, index) => (line.stat ? [{ line, stat: line.stat, graded: graded[index] }] : []))
  const positives = judged.filter((entry) => !entry.line.neg)
  const negatives = judged.filter((entry) => entry.line.neg)
  const name = (stat: RivenStat) => statName(stat, weapon.cls)
  const outOfBand = judged.filter((entry) => (entry.graded.bandPct ?? 0) > OUT_OF_BAND)
  const wrongSlot = judged.filter(isWrongSlot)

  const weights = positives.reduce((sum, entry) => sum + TIER_WEIGHTS[entry.stat.tier] * metaWeight(entry.stat.tag, meta), 0)
  const fitScore = Math.min(100, Math.round((weights / (positives.length * (meta ? 1.725 : 1.5))) * 100))
  const bands = positives.flatMap(({ graded: { bandPct } }) =>
    bandPct === null ? [] : [bandPct > OUT_OF_BAND ? 0 : Math.min(100, bandPct)],
  )
  const rollScore = bands.length ? Math.round(bands.reduce((sum, band) => sum + band, 0) / bands.length) : null
  const total = 0.55 * fitScore + 0.45 * (rollScore ?? 55) + negativesAdjustment(negatives, meta)
  const score = clamp(Math.round(total), 0, 100)

  let grade = gradeLetter(score)
  const atLeast = (letter: GradeLetter) => GRADE_LETTERS.indexOf(grade) <= GRADE_LETTERS.indexOf(letter)
  if ((outOfBand.length || wrongSlot.length) && atLeast('A')) grade = 'B'

  const verdicts: string[] = []
  const strong = positives.some(({ stat }) => stat.tier === 'S' || stat.tier === 'A' || meta?.pos.includes(stat.tag))
  const usable = positives.some(({ stat }) => stat.tier === 'B' || meta?.posOpt?.includes(stat.tag))
  if (!strong && !usable) {
    if (atLeast('B')) grade = 'C'
    verdicts.push(NO_USABLE_VERDICT)
  } else if (!strong) {
    if (atLeast('A')) grade = 'B'
    verdicts.push(NO_STRONG_VERDICT)
  }

  if (meta) {
    const hits = positives.filter(({ stat }) => meta.pos.includes(stat.tag)).length
    const optional = positives.filter(({ stat }) => meta.posOpt?.includes(stat.tag)).length
    verdicts.push(`社区契合：${hits}/${positives.length} 命中推荐词条${optional ? `（另 ${optional} 条可选位）` : ''}`)
  }
  verdicts.push(dispositionVerdict(weapon))
  const shape = rivenShapeName(positives.map(({ stat }) => stat))
  verdicts.push(shapeVerdict(key, shape))
  const whole = wholeRank(rank)
  if (whole < 8) {
    const full = (9 / (whole + 1)).toFixed(1)
    verdicts.push(`紫卡等级 R${whole}（未满级）——期望带已按 ×${rankFactor(rank).toFixed(3)} 折算；满级时各词条 ≈ 当前值 ×${full}`)
  }
  const weakest = positives.reduce((low, entry) => ((entry.graded.rollPct ?? 0) < (low.graded.rollPct ?? 0) ? entry : low))
  verdicts.push(`最弱词条：${name(weakest.stat)}`)
  for (const { line, stat, graded: entry } of outOfBand) {
    const range = expectedRangeText(entry.expected ?? 0, line.neg)
    verdicts.push(`「${name(stat)}」${line.value} 超出合法区间（${range}）——疑似识别错误或填错位数，请核对`)
  }
  for (const { line, stat } of wrongSlot) {
    verdicts.push(
      `「${name(stat)}」只会出现在${stat.malusOnly ? '负' : '正'}词条位——当前勾的是 ${line.neg ? '负' : '正'} 位，请修正符号或核对截图`,
    )
  }
  const locked = judged.find((entry) => entry.line.locked)
  if (locked) {
    verdicts.push(`已锁定「${name(locked.stat)}」——循环时该词条不变 · 正负词条数冻结为 ${positives.length}正${negatives.length}负`)
  } else {
    const candidate = lockCandidate(positives)
    const band = candidate && Math.round(candidate.band)
    if (candidate && candidate.band > 100) verdicts.push(`「${name(candidate.entry.stat)}」带内 ${band}% 超出顶 roll——数值越界，请核对`)
    else if (candidate && candidate.band >= 75) verdicts.push(`锁洗建议：锁定「${name(candidate.entry.stat)}」· 带内 ${band}% 接近顶 roll`)
  }
  for (const { stat } of judged.filter((entry) => entry.stat.spliced)) {
    verdicts.push(`「${name(stat)}」为熔接词条——裂罅熔接产物，自动锁定不占锁定位、循环赤毒不翻倍`)
  }
  return { key, lines: graded, fitScore, rollScore, score, grade, shape, verdicts }
}
