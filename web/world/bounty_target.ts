// The bounty subscription's target text: the syndicate id, then its dimensions (mission,
// challenge, ally, reward words, steel path), at most 80 characters; and its readings.
import type { BountySyndicate } from './world_api'

const TARGET_MAX = 80
const REWARD_WORDS_MAX = 40
const REWARD_WORD_MAX = 24

export interface BountyDims {
  m?: string
  c?: string
  a?: string
  r?: string[] | string
  s?: boolean
}

const cleanValue = (value: string | undefined) =>
  (value ?? '')
    .trim()
    .replace(/[,:=|]+/g, ' ')
    .replace(/\s+/g, ' ')
    .trim()

const syndicateId = (text: string) =>
  text
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9_-]/g, '')

export function encodeBountyTarget(syndicate: string, dims: BountyDims = {}): string {
  const id = syndicateId(syndicate)
  if (!id) return ''
  const parts = (['m', 'c', 'a'] as const).flatMap((key) => {
    const value = cleanValue(dims[key])
    return value ? [`${key}=${value}`] : []
  })
  const fixed = [...parts, ...(dims.s ? ['s=1'] : [])].join(',')
  const budget = Math.min(REWARD_WORDS_MAX, TARGET_MAX - id.length - 1 - fixed.length - (fixed ? 1 : 0) - 2)
  const words = (Array.isArray(dims.r) ? dims.r : (dims.r ?? '').split('|'))
    .map((word) => [...cleanValue(word)].slice(0, REWARD_WORD_MAX).join(''))
    .filter(Boolean)
  let joined = ''
  for (const word of words) {
    const next = joined ? `${joined}|${word}` : word
    if (next.length > budget) break
    joined = next
  }
  if (joined) parts.push(`r=${joined}`)
  if (dims.s) parts.push('s=1')
  return (parts.length ? `${id}:${parts.join(',')}` : id).slice(0, TARGET_MAX)
}

export interface ParsedTarget {
  syn: string
  dims: { m?: string; c?: string; a?: string; r?: string; s?: boolean }
  whole: boolean
  ok: boolean
}

export function parseBountyTarget(text: string): ParsedTarget {
  const trimmed = (text ?? '').trim()
  const colon = trimmed.indexOf(':')
  const syn = (colon < 0 ? trimmed : trimmed.slice(0, colon)).trim()
  if (!/^[a-z0-9_-]+$/i.test(syn)) return { syn: '', dims: {}, whole: false, ok: false }
  if (colon < 0) return { syn, dims: {}, whole: true, ok: true }
  const rest = trimmed.slice(colon + 1)
  const dims: ParsedTarget['dims'] = {}
  for (const piece of rest.split(',')) {
    const at = piece.indexOf('=')
    if (at <= 0) continue
    const key = piece.slice(0, at).trim()
    const value = piece.slice(at + 1).trim()
    if (!value) continue
    if (key === 's') {
      if (/^(1|true)$/i.test(value)) dims.s = true
    } else if (key === 'm' || key === 'c' || key === 'a' || key === 'r') dims[key] = value
  }
  return { syn, dims, whole: rest.trim() === '', ok: true }
}

function labelIn(list: BountySyndicate['missions'] | undefined, value: string): string {
  return list?.find((entry) => entry.key === value || entry.label === value)?.label ?? value
}

function pieces(text: string, syndicates: readonly BountySyndicate[]) {
  const parsed = parseBountyTarget(text)
  const syndicate = syndicates.find((entry) => entry.id === parsed.syn)
  const { m, c, a, r, s } = parsed.dims
  return {
    parsed,
    steel: !!s,
    mission: m ? labelIn(syndicate?.missions, m) : '',
    challenge: c ? labelIn(syndicate?.challenges, c) : '',
    ally: a ? labelIn(syndicate?.allies, a) : '',
    words: r ? r.split('|').filter(Boolean) : [],
  }
}

export function describeBountyTarget(text: string, syndicates: readonly BountySyndicate[]): string {
  const { parsed, steel, mission, challenge, ally, words } = pieces(text, syndicates)
  if (!parsed.ok) return text
  if (parsed.whole) return '整集团'
  const out = [
    steel ? '钢铁之路' : '',
    mission,
    challenge,
    ally ? `盟友 ${ally}` : '',
    words.length === 0 ? '' : words.length <= 2 ? `奖励含 ${words.join('、')}` : `奖励含 ${words[0]} 等${words.length}项`,
  ].filter(Boolean)
  return out.length ? out.join(' + ') : text
}

export function bountyChips(text: string, syndicates: readonly BountySyndicate[]): string[] {
  const { parsed, steel, mission, challenge, ally, words } = pieces(text, syndicates)
  if (!parsed.ok) return [text]
  if (parsed.whole) return ['整集团']
  const out = [
    steel ? '钢铁之路' : '',
    mission ? `任务·${mission}` : '',
    challenge ? `条件·${challenge}` : '',
    ally ? `盟友·${ally}` : '',
    words.length ? `奖励·${words.join('、')}` : '',
  ].filter(Boolean)
  return out.length ? out : [text]
}

/** The vocabulary as the service sends it: syndicates without an id dropped, lists made whole, vox left out. */
export function normalizeFilters(answer: { syndicates?: unknown[] } | null | undefined): BountySyndicate[] {
  const list = Array.isArray(answer?.syndicates) ? answer.syndicates : []
  const listOf = (value: unknown) => (Array.isArray(value) ? value : [])
  return list.flatMap((raw) => {
    const syndicate = (typeof raw === 'object' && raw !== null ? raw : {}) as Record<string, unknown>
    const id = typeof syndicate.id === 'string' ? syndicate.id : ''
    if (!id || id === 'vox') return []
    return [
      {
        ...(syndicate as Partial<BountySyndicate>),
        id,
        missions: listOf(syndicate.missions),
        challenges: listOf(syndicate.challenges),
        allies: listOf(syndicate.allies),
        rewards: listOf(syndicate.rewards),
        steel: !!syndicate.steel,
      } as BountySyndicate,
    ]
  })
}
