// The floating relic panels: open, focus, close, their order on screen, and their
// persistence through the profile setting `lookupPanels`.
import { normalizeName } from './names'
import type { Prices } from './prices'
import { chanceAt, type RelicReward } from './relic_table'
import { DEFAULT_REFINEMENT, PANEL_SORT_LABELS, REFINEMENTS, rarityRank } from './vocab'

export type PanelSort = (typeof PANEL_SORT_LABELS)[number][0]

export interface RelicPanel {
  relic: string
  x: number | null
  y: number | null
  width: number | null
  height: number | null
  sort: PanelSort
  refinement: string
  z: number
  active: boolean
}

export interface RelicPanelState {
  panels: RelicPanel[]
  restored: boolean
  nextZ: number
}

export interface PanelOptions {
  x?: unknown
  y?: unknown
  width?: unknown
  height?: unknown
  sort?: unknown
  refinement?: unknown
}

export interface SortedReward {
  reward: RelicReward
  price: number
  chance: number
}

export const PANELS_SETTING = 'lookupPanels'
export const PANEL_SAVE_DELAY_MS = 350
const RESTORED_PANELS = 12

interface PanelDeps {
  state: RelicPanelState
  relicRewards: (relic: string) => RelicReward[]
  prices: Pick<Prices, 'slugOf' | 'priceOf' | 'ducatsOf'>
  ensureQuotes: (slugs: string[]) => Promise<void>
  getProfileSetting: <T>(key: string, fallback: T) => Promise<T>
  setProfileSetting: (key: string, value: unknown) => Promise<void>
}

const SORTS: readonly string[] = PANEL_SORT_LABELS.map(([sort]) => sort)
const validSort = (sort: unknown): PanelSort => (SORTS.includes(sort as string) ? (sort as PanelSort) : 'rarity')
const validRefinement = (word: unknown): string => (REFINEMENTS.includes(word as never) ? (word as string) : DEFAULT_REFINEMENT)

/** A stored coordinate or size: a number, or text that reads as one; anything else means unset. */
function storedNumber(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN
  return Number.isFinite(n) ? n : null
}

const hundredths = (n: number | null) => (n === null ? null : Math.round(n * 100) / 100)

export function createRelicPanels({ state, relicRewards, prices, ensureQuotes, getProfileSetting, setProfileSetting }: PanelDeps) {
  let saveTimer: ReturnType<typeof setTimeout> | undefined

  function requestQuotes(relic: string): void {
    // Prices fill in when they arrive; a failed request leaves them at 0 until the next one.
    ensureQuotes(relicRewards(relic).map(prices.slugOf)).catch(() => undefined)
  }

  function nextZ(): number {
    state.nextZ += 1
    return state.nextZ
  }

  function focusRelicPanel(panel: Pick<RelicPanel, 'relic'>): void {
    for (const each of state.panels) {
      if (each.relic === panel.relic) each.z = nextZ()
      each.active = each.relic === panel.relic
    }
  }

  function saveLookupPanels(): void {
    clearTimeout(saveTimer)
    saveTimer = setTimeout(() => {
      saveTimer = undefined
      const stored = state.panels.map(({ relic, x, y, width, height, sort, refinement }) => ({
        relic,
        x: hundredths(x),
        y: hundredths(y),
        width,
        height,
        sort,
        refinement,
      }))
      void setProfileSetting(PANELS_SETTING, stored)
    }, PANEL_SAVE_DELAY_MS)
  }

  function panelOf(relic: string, options: PanelOptions, active: boolean): RelicPanel {
    return {
      relic,
      x: storedNumber(options.x),
      y: storedNumber(options.y),
      width: storedNumber(options.width),
      height: storedNumber(options.height),
      sort: validSort(options.sort),
      refinement: validRefinement(options.refinement),
      z: nextZ(),
      active,
    }
  }

  function openRelicPanel(relic: unknown, options: PanelOptions = {}): void {
    const name = normalizeName(relic)
    if (relicRewards(name).length === 0) return
    const open = state.panels.find((panel) => panel.relic === name)
    if (open) return focusRelicPanel(open)
    state.panels.push(panelOf(name, options, true))
    focusRelicPanel({ relic: name })
    saveLookupPanels()
    requestQuotes(name)
  }

  function closeRelicPanel(relic: string): void {
    const at = state.panels.findIndex((panel) => panel.relic === relic)
    if (at >= 0) state.panels.splice(at, 1)
    saveLookupPanels()
  }

  async function restoreLookupPanels(): Promise<void> {
    if (state.restored) return
    state.restored = true
    const stored = await getProfileSetting<unknown>(PANELS_SETTING, [])
    if (!Array.isArray(stored)) return
    const seen = new Set<string>()
    for (const entry of stored.slice(0, RESTORED_PANELS)) {
      const options = (typeof entry === 'object' && entry !== null ? entry : {}) as PanelOptions & { relic?: unknown }
      const name = normalizeName(options.relic)
      if (!name || seen.has(name.toLowerCase()) || relicRewards(name).length === 0) continue
      seen.add(name.toLowerCase())
      state.panels.push(panelOf(name, options, false))
      requestQuotes(name)
    }
    const last = state.panels.at(-1)
    if (last) last.active = true
  }

  function sortedRelicRewards(relic: string, sort: string = 'rarity', refinement: string = DEFAULT_REFINEMENT): SortedReward[] {
    const rows = relicRewards(relic).map((reward, order) => ({
      reward,
      price: prices.priceOf(reward),
      chance: chanceAt(reward, refinement),
      rank: rarityRank(reward.rarity),
      ducats: prices.ducatsOf(reward),
      order,
    }))
    type Row = (typeof rows)[number]
    const keys: Record<string, (keyof Row)[]> = {
      price: ['price', 'rank', 'ducats'],
      ducats: ['ducats', 'price', 'rank'],
    }
    const order = keys[sort] ?? ['rank', 'price', 'ducats']
    const descending = (a: Row, b: Row) =>
      order.reduce((found, key) => found || (b[key] as number) - (a[key] as number), 0) || a.order - b.order
    return rows.sort(descending).map(({ reward, price, chance }) => ({ reward, price, chance }))
  }

  return { openRelicPanel, closeRelicPanel, focusRelicPanel, saveLookupPanels, restoreLookupPanels, sortedRelicRewards }
}
