// The riven board's list: loaded once when first shown and on request (one load at a time),
// from the user's own listings, the public market or a trader's page; and a listing opened by id.
import { computed, ref, watch } from 'vue'
import { normalizeError } from '../account/api_error'
import { rivenApi } from '../riven/riven_api'
import { loadRivenWeapons } from '../riven/riven_weapons'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { boardFamilies, LISTING_GONE, onBoard, type BoardMode } from './riven_board'
import { listingArray, listingBoardStats, sortListings, type RivenListing } from './riven_estimate'

export interface BoardProps {
  mode: BoardMode
  active: boolean
  preset: readonly RivenListing[]
}

const weaponsLoaded = () => loadRivenWeapons().catch(() => undefined)

export function useRivenBoard(props: BoardProps) {
  const listings = ref<RivenListing[]>([])
  const loading = ref(false)
  const family = ref('')
  const sort = ref('new')
  const selected = ref<RivenListing | null>(null)
  let loaded = false

  async function fetched(): Promise<RivenListing[]> {
    if (props.mode === 'profile') return [...props.preset]
    return listingArray(props.mode === 'mine' ? await rivenApi.mine() : await rivenApi.list({ status: 'active' }))
  }

  async function reload(): Promise<void> {
    if (loading.value) return
    loading.value = true
    loaded = true
    try {
      await weaponsLoaded()
      listings.value = (await fetched()).filter(onBoard)
    } catch (error) {
      showToast(errorMessage(error, '操作失败'), 'error')
    } finally {
      loading.value = false
    }
  }

  async function openListing(id: string): Promise<void> {
    await weaponsLoaded()
    try {
      const answer = await rivenApi.get(id)
      const held = typeof answer === 'object' && answer !== null && 'listing' in answer ? (answer.listing as RivenListing | null) : null
      const listing = held ?? listingArray(answer)[0]
      if (listing) selected.value = listing
      else showToast(LISTING_GONE, 'error')
    } catch (error) {
      // The service answers an id it does not know with "not found": the listing is gone.
      showToast(normalizeError(error).status === 404 ? LISTING_GONE : errorMessage(error, '操作失败'), 'error')
    }
  }

  watch(
    () => props.active,
    (active) => {
      if (active && !loaded) void reload()
    },
    { immediate: true },
  )
  watch(
    () => props.preset,
    (preset) => {
      if (props.mode === 'profile' && loaded) listings.value = preset.filter(onBoard)
    },
  )

  const families = computed(() => boardFamilies(listings.value))
  const shown = computed(() =>
    sortListings(family.value ? listings.value.filter((listing) => listing.weaponFamily === family.value) : listings.value, sort.value),
  )
  const stats = computed(() => listingBoardStats(listings.value))

  return { listings, loading, family, sort, selected, families, shown, stats, reload, openListing }
}
