// The relic drop table as the pages hold it: loading with the service's "still loading"
// answers, and the mapping of the service's records.
import { normalizeName } from './names'
import { pollWhileBuilding, sharedLoad } from './shared_load'
import { DEFAULT_REFINEMENT } from './vocab'

export interface RelicReward {
  name: string
  nameEn: string
  slug: string
  ducats: number
  rarity: string
  chances: Record<string, number>
}

export interface RelicRecord {
  name: string
  tier: string
  code: string
  rewards: RelicReward[]
}

export interface RelicState {
  status: 'idle' | 'loading' | 'ok' | 'error'
  fetchedAt: string | null
  error: string | null
  list: RelicRecord[]
}

interface RewardAnswer {
  name?: unknown
  nameEn?: unknown
  marketSlug?: unknown
  ducats?: unknown
  rarity?: unknown
  chances?: Record<string, unknown>
}

interface RelicAnswer {
  name?: unknown
  tier?: unknown
  relicName?: unknown
  rewards?: RewardAnswer[]
}

export interface RelicsAnswer {
  status?: string
  fetchedAt?: string | null
  data?: RelicAnswer[]
}

const PARTIAL_TEXT = '核桃掉落数据部分不可用'
const FAILED_TEXT = '核桃掉落数据同步失败'

function numberOr0(value: unknown): number {
  const n = Number(value)
  return Number.isFinite(n) ? n : 0
}

function mapReward(answer: RewardAnswer): RelicReward | null {
  const zh = normalizeName(answer.name)
  const en = normalizeName(answer.nameEn)
  if (!zh && !en) return null
  const chances = Object.fromEntries(Object.entries(answer.chances ?? {}).map(([word, p]) => [word, numberOr0(p)]))
  return {
    name: zh || en,
    nameEn: en || zh,
    slug: normalizeName(answer.marketSlug).toLowerCase(),
    ducats: numberOr0(answer.ducats),
    rarity: normalizeName(answer.rarity) || '普通',
    chances,
  }
}

export function mapRelics(data: readonly RelicAnswer[]): RelicRecord[] {
  return data.flatMap((answer) => {
    const name = normalizeName(answer.name)
    const rewards = (answer.rewards ?? []).map(mapReward).filter((reward): reward is RelicReward => reward !== null)
    if (!name || rewards.length === 0) return []
    return [{ name, tier: normalizeName(answer.tier), code: normalizeName(answer.relicName), rewards }]
  })
}

export function chanceAt(reward: RelicReward, refinement = DEFAULT_REFINEMENT): number {
  return reward.chances[refinement] ?? reward.chances[DEFAULT_REFINEMENT] ?? 0
}

export interface RelicLoaderOptions {
  read: () => Promise<RelicsAnswer>
  state: RelicState
  /** Runs after every load, to rebuild what is derived from the list. */
  loaded: (list: RelicRecord[]) => void
}

/** Overlapping calls share the load in progress unless forced. */
export function createRelicLoader({ read, state, loaded }: RelicLoaderOptions) {
  return sharedLoad(async (): Promise<RelicState['status']> => {
    state.status = 'loading'
    state.error = null
    try {
      const answer = await pollWhileBuilding(read, (building) => building.status === 'loading')
      state.list = mapRelics(answer.data ?? [])
      state.status = answer.status === 'error' ? 'error' : 'ok'
      state.fetchedAt = answer.fetchedAt ?? new Date().toISOString()
      state.error = state.status === 'ok' ? null : PARTIAL_TEXT
    } catch (err) {
      state.list = []
      state.status = 'error'
      state.error = (err instanceof Error && err.message) || FAILED_TEXT
      state.fetchedAt = new Date().toISOString()
    }
    loaded(state.list)
    return state.status
  })
}
