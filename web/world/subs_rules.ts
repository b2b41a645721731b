// The subscriptions page's tables and rules: the world events, the cycle worlds and their
// phases, fissure tiers and missions, the lead presets, and how a lead is chosen and shown.
import type { Subscription } from '../social/social_types'

export interface WorldEventSub {
  kind: string
  icon: string
  label: string
  desc: string
  lead: boolean
  def: number
  daily: boolean
}

export const WORLD_EVENT_SUBS: readonly WorldEventSub[] = [
  { kind: 'baro', icon: 'baro', label: '虚空商人', desc: "Baro Ki'Teer 抵达中继站", lead: true, def: 30, daily: false },
  { kind: 'arb', icon: 'arb', label: '仲裁高价值节点', desc: '仲裁刷出 S/T0 效率节点', lead: false, def: 0, daily: false },
  { kind: 'sortie', icon: 'sortie', label: '每日突击', desc: '突击任务组每日轮换', lead: true, def: 10, daily: true },
  { kind: 'nightwave', icon: 'wave', label: '电波挑战更新', desc: '午夜电波新挑战出现', lead: false, def: 0, daily: false },
  { kind: 'dailydeal', icon: 'deal', label: 'Darvo 每日优惠', desc: '每日折扣物品轮换', lead: true, def: 10, daily: true },
  { kind: 'invasion', icon: 'inv', label: '新入侵提醒', desc: '出现新入侵战事（较频繁）', lead: false, def: 0, daily: false },
]

export interface CycleWorld {
  id: string
  name: string
  note: string
  phases: { key: string; label: string }[]
}

export const CYCLE_WORLDS: readonly CycleWorld[] = [
  {
    id: 'cetus',
    name: '夜灵平原（希图斯）',
    note: '',
    phases: [
      { key: 'night', label: '进入夜晚' },
      { key: 'day', label: '进入白天' },
    ],
  },
  {
    id: 'duviri',
    name: '双衍王境',
    note: '',
    phases: [
      { key: 'sorrow', label: '悲伤' },
      { key: 'fear', label: '恐惧' },
      { key: 'joy', label: '喜悦' },
      { key: 'anger', label: '愤怒' },
      { key: 'envy', label: '嫉妒' },
    ],
  },
  {
    id: 'vallis',
    name: '奥布山谷（福尔图娜）',
    note: '温暖期仅 400s',
    phases: [
      { key: 'warm', label: '温暖期' },
      { key: 'cold', label: '寒冷期' },
    ],
  },
  {
    id: 'cambion',
    name: '魔胎之境（火卫二）',
    note: '',
    phases: [
      { key: 'vome', label: 'Vome 时期' },
      { key: 'fass', label: 'Fass 时期' },
    ],
  },
  {
    id: 'hollvania',
    name: '霍瓦尼亚（1999）',
    note: '昼 32min / 夜 16min',
    phases: [
      { key: 'night', label: '进入黑夜' },
      { key: 'day', label: '进入白昼' },
    ],
  },
  {
    id: 'zariman',
    name: '扎里曼号',
    note: '派系 2.5h 轮换',
    phases: [
      { key: 'grineer', label: 'Grineer' },
      { key: 'corpus', label: 'Corpus' },
    ],
  },
]

export const FISSURE_TIERS = ['古纪', '前纪', '中纪', '后纪', '安魂', '全能'] as const

export const FISSURE_MISSIONS: ReadonlyArray<{ key: string; label: string }> = [
  { key: 'extermination', label: '歼灭' },
  { key: 'capture', label: '捕获' },
  { key: 'survival', label: '生存' },
  { key: 'defense', label: '防御' },
  { key: 'interception', label: '拦截' },
  { key: 'disruption', label: '中断' },
  { key: 'excavation', label: '挖掘' },
  { key: 'rescue', label: '救援' },
  { key: 'spy', label: '间谍' },
  { key: 'sabotage', label: '破坏' },
  { key: 'mobile defense', label: '移动防御' },
  { key: 'defection', label: '叛逃' },
  { key: 'void flood', label: '虚空洪流' },
  { key: 'void cascade', label: '虚空覆涌' },
  { key: 'alchemy', label: '元素转换' },
  { key: 'ascension', label: '扬升' },
]

export const LEAD_PRESETS = [5, 10, 15, 20, 30, 45, 60] as const
export const LEAD_MIN = 1
export const LEAD_MAX = 720
export const DEFAULT_NOTIFY_AT_MIN = 1410

export interface SubTarget {
  kind: string
  target: string
}

/** A new cycle subscription's lead: the one lead every enabled phase of that world shares, else none. */
export function cycleLead(subs: readonly Subscription[], target: string): number | undefined {
  const world = target.split(':')[0]
  const leads = new Set(
    subs
      .filter((sub) => sub.enabled && sub.kind === 'cycle' && sub.target.startsWith(`${world}:`) && sub.lead_min !== null)
      .map((sub) => sub.lead_min as number),
  )
  return leads.size === 1 ? [...leads][0] : undefined
}

export const minuteText = (minutes: number) =>
  `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`

export function parseMinuteText(text: string): number | null {
  const found = /^(\d{1,2}):(\d{2})$/.exec(text.trim())
  if (!found) return null
  const hours = Number(found[1])
  const minutes = Number(found[2])
  return hours <= 23 && minutes <= 59 ? hours * 60 + minutes : null
}

export const MIXED = 'mixed'
export const CUSTOM = 'custom'
export const DAILY = 'daily'

export interface LeadSelectState {
  subs: Subscription[]
  commonLead: number | null
  commonTime: number | null
  mixed: boolean
  mode: 'daily' | 'custom' | 'preset'
  /** The select's value: a preset's minutes as text, or MIXED, CUSTOM, DAILY. */
  value: string
}

function shared(values: (number | null)[]): number | null {
  return values.length > 0 && values.every((value) => value === values[0]) ? values[0] : null
}

const isPreset = (lead: number) => (LEAD_PRESETS as readonly number[]).includes(lead)

export function leadSelectState(all: readonly Subscription[], targets: readonly SubTarget[], def: number): LeadSelectState {
  const subs = all.filter((sub) => sub.enabled && targets.some((t) => t.kind === sub.kind && t.target === sub.target))
  const commonLead = shared(subs.map((sub) => sub.lead_min))
  const commonTime = shared(subs.map((sub) => sub.notify_at_min))
  const distinctLeads = new Set(subs.map((sub) => sub.lead_min))
  const mixed = subs.length >= 2 && commonTime === null && commonLead === null && distinctLeads.size > 1
  const mode = commonTime !== null ? 'daily' : commonLead !== null && !isPreset(commonLead) ? 'custom' : 'preset'
  let value: string
  if (mode === 'daily') value = DAILY
  else if (mode === 'custom') value = CUSTOM
  else if (mixed) value = MIXED
  else {
    const lead = commonLead ?? def
    value = isPreset(lead) ? String(lead) : CUSTOM
  }
  return { subs, commonLead, commonTime, mixed, mode, value }
}
