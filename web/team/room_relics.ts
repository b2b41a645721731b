// The relic data the room page reads, from the page's one relic store: the drop table for the
// own seat's suggestions and rewards, the market catalogue, and the user's own relic values.
import { useRelicStore } from '../relics/store'
import type { RelicSource } from './room_rules'

export const RELIC_VALUES_SETTING = 'relicValues'

export interface RoomRelics extends RelicSource {
  loadRelics: () => Promise<unknown>
  /** The relic a typed text names in the room's era, or undefined. */
  resolve: (text: string, era: string) => string | undefined
  relicValues: () => Promise<Record<string, number>>
  saveRelicValues: (values: Record<string, number>) => void
}

function valueMap(value: unknown): Record<string, number> {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, number>) : {}
}

export function roomRelics(): RoomRelics {
  const store = useRelicStore()
  return {
    loadRelics: store.ensureTables,
    byName: (name) => store.relicByName.get(name),
    suggest: (text, era, limit = 6) => store.suggestRelics(text, era, { limit }),
    resolve: (text, era) => store.resolveRelicName(text, era, true) ?? undefined,
    relicValues: async () => valueMap(await store.getProfileSetting<unknown>(RELIC_VALUES_SETTING, {})),
    saveRelicValues: (values) => void store.setProfileSetting(RELIC_VALUES_SETTING, values),
  }
}
