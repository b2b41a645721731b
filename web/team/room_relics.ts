// The relic data the room page reads: the drop table for the own seat's suggestions and
// rewards, and the user's own relic values (mirrored per user as the relic pages keep them).
// Held by the page that created it.
import { computed, reactive, shallowRef } from 'vue'
import { api } from '../account/api'
import { useAuthStore } from '../account/auth'
import { hasSession } from '../account/session'
import { createProfileSettings } from '../relics/profile_settings'
import { createRelicLoader, type RelicRecord, type RelicState } from '../relics/relic_table'
import { resolveRelicName, suggestRelics } from '../relics/resolve'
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
  const auth = useAuthStore()
  const profile = createProfileSettings({
    get: (path) => api.get(path),
    put: (path, body) => api.put(path, body),
    hasSession,
    currentUser: () => (auth.user ? String(auth.user.id) : null),
  })
  const state = reactive<RelicState>({ status: 'idle', fetchedAt: null, error: null, list: [] })
  const index = shallowRef(new Map<string, RelicRecord>())
  const names = computed(() => [...index.value.keys()])
  const loadRelics = createRelicLoader({
    get: (path) => api.get(path),
    state,
    loaded: (list) => (index.value = new Map(list.map((relic) => [relic.name, relic]))),
  })
  return {
    loadRelics,
    byName: (name) => index.value.get(name),
    suggest: (text, era, limit = 6) => suggestRelics(names.value, text, era, { limit }),
    resolve: (text, era) => resolveRelicName(names.value, text, era, true) ?? undefined,
    relicValues: async () => valueMap(await profile.getProfileSetting<unknown>(RELIC_VALUES_SETTING, {})),
    saveRelicValues: (values) => void profile.setProfileSetting(RELIC_VALUES_SETTING, values),
  }
}
