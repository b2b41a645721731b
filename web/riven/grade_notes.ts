// The riven page's words around the grade: the card's shape facts and what the community
// table says about the chosen stats.
import type { PageLine } from './page_lines'
import { ROLL_MULTIPLIERS, statByTag, statName, type ShapeKey, type WeaponClass } from './riven_stats'
import type { RivenMetaEntry } from './riven_weapons'

export interface ShapeFact {
  label: string
  value: string
}

const SHAPE_WORDS: Readonly<Record<ShapeKey, string>> = { '2p0n': '2正0负', '2p1n': '2正1负', '3p0n': '3正0负', '3p1n': '3正1负' }

export function shapeFacts(key: ShapeKey | null): ShapeFact[] {
  if (!key) return []
  const { positive, negative } = ROLL_MULTIPLIERS[key]
  return [
    { label: '词条数形态', value: SHAPE_WORDS[key] },
    { label: '正词条系数', value: `×${positive}` },
    ...(negative ? [{ label: '负词条系数', value: `×${negative}` }] : []),
    { label: '随机浮动带', value: '90% ~ 110%' },
  ]
}

function tagName(tag: string, cls: WeaponClass | null): string {
  const stat = statByTag(tag)
  return stat ? statName(stat, cls) : tag
}

export function metaNotes(lines: readonly PageLine[], meta: RivenMetaEntry | null, family: string, cls: WeaponClass | null): string[] {
  if (!meta) return []
  const notes: string[] = []
  const positives = lines.filter((line) => line.stat && !line.neg).map((line) => line.stat!)
  const wanted = positives.filter((stat) => meta.pos.includes(stat.tag) || meta.posOpt?.includes(stat.tag))
  if (wanted.length) {
    notes.push(`社区构筑命中 ${wanted.length} 条热门正词条：${wanted.map((stat) => statName(stat, cls)).join('、')}`)
  } else if (positives.length && meta.pos.length) {
    notes.push(`所选正词条均非 ${family} 社区热门词条（推荐：${meta.pos.map((tag) => tagName(tag, cls)).join('、')}）`)
  }
  const negative = lines.find((line) => line.stat && line.neg)?.stat
  if (negative) {
    const name = statName(negative, cls)
    if (meta.neg.includes(negative.tag)) notes.push(`负词条『${name}』——社区公认安全负位`)
    else {
      const advice = meta.neg.length ? `（推荐：${meta.neg.map((tag) => tagName(tag, cls)).join('、')}）` : ''
      notes.push(`负词条『${name}』不在社区推荐负位${advice}`)
    }
  }
  return notes
}
