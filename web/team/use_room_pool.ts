// The room's reward pool as the page shows it: recomputed from the room store and the quote
// cache, and the quotes of the members' relics asked for when that set of relics changes.
import { computed, watch } from 'vue'
import { useRelicStore } from '../relics/store'
import type { Quote } from '../relics/quote'
import type { RoomPage } from './room_page'
import { buildRewardPool, poolSummary } from './room_pool'

export function useRoomPool(page: RoomPage) {
  const relics = useRelicStore()
  const store = page.store
  const withRelic = page.membersWithRelic

  const rows = computed(() => {
    if (!store.room || store.isCustom || !page.poolReady.value) return []
    return buildRewardPool({
      members: withRelic.value,
      final: page.allDropsIn.value,
      mode: store.room.recommendMode,
      relicByName: (name) => relics.relicByName.get(name),
      pricing: relics,
    })
  })

  const summary = computed(() =>
    poolSummary({
      rows: rows.value,
      members: withRelic.value,
      maxMembers: store.room?.maxMembers,
      final: page.allDropsIn.value,
      completed: page.roundCompleted.value,
      quotes: rows.value.map((row) => relics.quoteOf(relics.slugOf(row.reward))).filter((quote): quote is Quote => quote !== undefined),
    }),
  )

  // Compared as one sorted list, so that state frames that keep the relics ask nothing.
  const relicSet = computed(() => (page.poolReady.value ? [...new Set(withRelic.value.map((m) => m.relic))].sort().join('\n') : ''))
  watch(
    relicSet,
    (set) => {
      if (!set) return
      const slugs = set.split('\n').flatMap((relic) => relics.relicRewards(relic).map(relics.slugOf))
      relics.ensureQuotes(slugs).catch(() => undefined)
    },
    { immediate: true },
  )

  return { rows, summary }
}
