// The deck's thirteen modules in display order, their groups, heartbeats, line icons and
// views, and the dots the status poll lights in the navigation.
import {
  CalendarDays,
  Crosshair,
  Mountain,
  Radio,
  Repeat2,
  ScrollText,
  ShieldHalf,
  Skull,
  Store,
  SunMoon,
  Swords,
  Target,
  Zap,
} from 'lucide-vue-next'
import type { Component } from 'vue'
import { adversaryResponse } from './adversary'
import { world, type WorldModuleKey, type WorldStatus } from './world_api'

export type HubGroupKey = 'live' | 'ops' | 'weekly' | 'event'
export type HubDot = 'on' | 'off' | 'warn'

export const HUB_GROUPS: ReadonlyArray<{ key: HubGroupKey; en: string; zh: string }> = [
  { key: 'live', en: 'LIVE', zh: '实时动向' },
  { key: 'ops', en: 'OPS', zh: '今日行动' },
  { key: 'weekly', en: 'WEEKLY', zh: '每周轮换' },
  { key: 'event', en: 'EVENT', zh: '周期事件' },
]

export interface HubModule {
  key: string
  label: string
  group: HubGroupKey
  icon: Component
  load: () => Promise<unknown>
  view: () => Promise<{ default: Component }>
}

const served = (key: WorldModuleKey) => () => world[key]()

export const HUB_MODULES: readonly HubModule[] = [
  {
    key: 'cycles',
    label: '世界周期',
    group: 'live',
    icon: SunMoon,
    load: served('cycles'),
    view: () => import('./modules/CyclesMod.vue'),
  },
  {
    key: 'fissures',
    label: '裂隙监视',
    group: 'live',
    icon: Zap,
    load: served('fissures'),
    view: () => import('./modules/FissuresMod.vue'),
  },
  {
    key: 'arbitration',
    label: '仲裁警报',
    group: 'live',
    icon: ShieldHalf,
    load: served('arbitration'),
    view: () => import('./modules/ArbyMod.vue'),
  },
  {
    key: 'invasions',
    label: '入侵战事',
    group: 'live',
    icon: Swords,
    load: served('invasions'),
    view: () => import('./modules/InvasionsMod.vue'),
  },
  {
    key: 'bounties',
    label: '集团赏金',
    group: 'ops',
    icon: ScrollText,
    load: served('bounties'),
    view: () => import('./modules/BountiesMod.vue'),
  },
  {
    key: 'sortie',
    label: '突击执刑',
    group: 'ops',
    icon: Target,
    load: served('sortie'),
    view: () => import('./modules/SortieMod.vue'),
  },
  {
    key: 'weekly',
    label: '每周攻坚',
    group: 'weekly',
    icon: Crosshair,
    load: served('weekly'),
    view: () => import('./modules/WeeklyMod.vue'),
  },
  {
    key: 'circuit',
    label: '无尽回廊',
    group: 'weekly',
    icon: Repeat2,
    load: served('circuit'),
    view: () => import('./modules/CircuitMod.vue'),
  },
  {
    key: 'calendar',
    label: '1999 日历',
    group: 'weekly',
    icon: CalendarDays,
    load: served('calendar'),
    view: () => import('./modules/CalendarMod.vue'),
  },
  {
    key: 'steel',
    label: '钢铁之路',
    group: 'weekly',
    icon: Mountain,
    load: served('steel'),
    view: () => import('./modules/SteelMod.vue'),
  },
  {
    key: 'adversary',
    label: '信条/终幕',
    group: 'weekly',
    icon: Skull,
    load: async () => adversaryResponse(Date.now()),
    view: () => import('./modules/AdversaryMod.vue'),
  },
  {
    key: 'nightwave',
    label: '午夜电波',
    group: 'event',
    icon: Radio,
    load: served('nightwave'),
    view: () => import('./modules/NightwaveMod.vue'),
  },
  {
    key: 'baro',
    label: '虚空奸商',
    group: 'event',
    icon: Store,
    load: served('baro'),
    view: () => import('./modules/BaroMod.vue'),
  },
]

export const HUB_HEARTBEATS: Readonly<Record<string, number>> = {
  cycles: 300_000,
  fissures: 45_000,
  arbitration: 300_000,
  invasions: 120_000,
  bounties: 900_000,
  sortie: 900_000,
  weekly: 1_800_000,
  circuit: 21_600_000,
  calendar: 21_600_000,
  steel: 21_600_000,
  adversary: 3_600_000,
  nightwave: 1_800_000,
  baro: 600_000,
}

export const heartbeatOf = (key: string): number => HUB_HEARTBEATS[key] ?? 60_000

const DEFAULT_MODULE = HUB_MODULES[0].key

export const moduleOf = (key: string): HubModule | undefined => HUB_MODULES.find((entry) => entry.key === key)

/** The module a URL hash names, else the first. */
export function moduleFromHash(hash: string): string {
  const key = hash.replace(/^#/, '').replace(/^\//, '')
  return moduleOf(key) ? key : DEFAULT_MODULE
}

const positive = (value: unknown) => typeof value === 'number' && value > 0

export function hubStatusDot(key: string, status: WorldStatus | null): HubDot {
  if (!status) return 'off'
  const on = (yes: unknown): HubDot => (yes ? 'on' : 'off')
  switch (key) {
    case 'fissures':
      return on((Number(status.裂隙) || 0) + (Number(status.虚空风暴) || 0) > 0)
    case 'cycles':
      return on(status.希图斯)
    case 'bounties':
      return on(positive(status.赏金集团))
    case 'weekly':
      return on(status.每周攻坚)
    case 'baro':
      if (!status.奸商) return 'off'
      return status.奸商.状态 === '已到达' ? 'warn' : 'on'
    case 'nightwave':
      return on(positive(status.电波挑战))
    case 'calendar':
      return on(status.日历)
    case 'sortie':
      return on(status.突击)
    case 'invasions':
      return on(positive(status.入侵))
    default:
      return 'on'
  }
}

export function groupDot(group: HubGroupKey, status: WorldStatus | null): HubDot {
  const dots = HUB_MODULES.filter((entry) => entry.group === group).map((entry) => hubStatusDot(entry.key, status))
  if (dots.includes('warn')) return 'warn'
  return dots.includes('on') ? 'on' : 'off'
}
