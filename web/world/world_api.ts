// The world-state paths: one GET per hub module, the status that lights the deck's dots, the
// bounty vocabulary of the subscriptions page and the adversary vendors' crowd stock.
import { api } from '../account/api'

/** What every module path answers; the page adds `clientAt` when it receives it. */
export interface WorldResponse<T = unknown> {
  status: string
  stale: boolean
  fetchedAt: string
  data: T
  clientAt?: string
}

export interface WorldStatus {
  裂隙?: number
  虚空风暴?: number
  希图斯?: unknown
  赏金集团?: number
  每周攻坚?: unknown
  奸商?: { 状态?: string } | null
  电波挑战?: number
  日历?: unknown
  突击?: unknown
  入侵?: number
}

export interface BountyOption {
  key: string
  label: string
  desc?: string
}

export interface BountySyndicate {
  id: string
  名称?: string
  副名?: string
  区域?: string
  missions: BountyOption[]
  challenges: BountyOption[]
  allies: BountyOption[]
  steel: boolean
  rewards: BountyOption[]
}

export type AdversaryVendor = 'tenet' | 'coda'

export interface AdvStockEntry {
  id: string
  weapon_en: string
  elem: string
  pct: number | null
  by: { id: string; name: string }
  flagCount: number
}

export interface AdvStockAnswer {
  entries: AdvStockEntry[]
  me?: { id: string; isAdmin: boolean }
}

export interface AdvReport {
  weapon_en: string
  elem: string
  pct: number | null
}

const module = (name: string) => () => api.get<WorldResponse>(`/api/world/${name}`)

export const world = {
  status: () => api.get<WorldResponse<WorldStatus>>('/api/world/status'),
  fissures: module('fissures'),
  cycles: module('cycles'),
  bounties: module('bounties'),
  weekly: module('weekly'),
  circuit: module('circuit'),
  baro: module('baro'),
  nightwave: module('nightwave'),
  sortie: module('sortie'),
  arbitration: module('arbitration'),
  invasions: module('invasions'),
  steel: module('steel'),
  calendar: module('calendar'),
  bountyFilters: () => api.get<{ syndicates?: unknown[] }>('/api/world/bounty-filters'),
  advStock: (vendor: AdversaryVendor) => api.get<AdvStockAnswer>(`/api/adv/stock?vendor=${encodeURIComponent(vendor)}`),
  advReport: (vendor: AdversaryVendor, win: number, entries: AdvReport[]) =>
    api.post<{ saved?: number }>('/api/adv/stock', { vendor, win, entries }),
  advFlag: (stockId: string, note: string) => api.post('/api/adv/flag', { stockId, note }),
}

export type WorldModuleKey = Exclude<keyof typeof world, 'status' | 'bountyFilters' | 'advStock' | 'advReport' | 'advFlag'>
