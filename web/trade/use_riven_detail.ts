// The riven detail dialog's state: its own copy of the listing, the viewer's part in it, the
// price estimate of a listing without a stored band, and claim, confirm, release and withdraw.
import { computed, ref, watch } from 'vue'
import { useRouter } from 'vue-router'
import { useAuthStore } from '../account/auth'
import { estimateRivenPrice } from '../riven/riven_price'
import { copyText } from '../shell/clipboard/clipboard'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { rivenApi } from '../riven/riven_api'
import { sellerPresence } from './riven_board'
import { familyZhName, listingGroup, listingRole, listingWeapon, type RivenListing } from './riven_estimate'
import { useArm } from './use_arm'
import { rivenWhisperText } from './whisper'

const hasNumber = (value: number | null | undefined): value is number => typeof value === 'number' && Number.isFinite(value)

export function useRivenDetail(props: { listing: RivenListing | null }, emit: { changed: () => void; close: () => void }) {
  const auth = useAuthStore()
  const router = useRouter()
  const { armed, confirmed } = useArm()
  const listing = ref<RivenListing | null>(null)
  const claimedHere = ref(false)
  const error = ref('')
  const busy = ref(false)
  const estimate = ref('')
  let asked = 0

  const role = computed(() => (listing.value ? listingRole(listing.value, auth.user?.id) : null))
  const group = computed(() => listingGroup(listing.value?.status))
  const involved = computed(() => role.value !== null || claimedHere.value)
  const showActions = computed(() => group.value === 'open' || (group.value === 'claimed' && involved.value))
  const familyName = computed(() => (listing.value ? familyZhName(listing.value.weaponFamily) : ''))
  const sellerOffline = computed(() => (listing.value ? sellerPresence(listing.value) === 'offline' : false))

  async function askEstimate(shown: RivenListing) {
    const ask = ++asked
    if (hasNumber(shown.est_low) && hasNumber(shown.est_high)) {
      estimate.value = `${shown.est_low} ~ ${shown.est_high}p`
      return
    }
    estimate.value = '估算中…'
    const weapon = listingWeapon(shown)
    const band = await estimateRivenPrice({
      listingId: shown.id,
      weaponSlug: shown.weaponSlug,
      weaponFamily: shown.weaponFamily,
      dispo: weapon?.dispo,
      traits: shown.traits ?? [],
      polarity: shown.polarity || undefined,
      rank: shown.rank ?? 8,
      rolls: shown.rolls ?? undefined,
      grade: shown.grade ?? undefined,
    }).catch(() => null)
    if (ask !== asked) return
    estimate.value = band && band.low !== null && band.high !== null ? `${band.low} ~ ${band.high}p` : '—'
  }

  watch(
    () => props.listing,
    (given) => {
      listing.value = given ? { ...given } : null
      claimedHere.value = false
      error.value = ''
      asked += 1
      if (given) void askEstimate(given)
    },
    { immediate: true },
  )

  async function run(work: (id: string) => Promise<unknown>, done: string) {
    const id = listing.value?.id
    if (!id || busy.value) return
    busy.value = true
    error.value = ''
    try {
      await work(id)
      showToast(done, 'success')
      emit.changed()
      emit.close()
    } catch (failure) {
      error.value = errorMessage(failure, '操作失败')
    } finally {
      busy.value = false
    }
  }

  async function claim() {
    const shown = listing.value
    if (!shown || busy.value || sellerOffline.value) return
    if (!auth.user) {
      showToast('登录后才能认领紫卡', 'error')
      void router.push({ name: 'login', query: { next: '/trade' } })
      return
    }
    busy.value = true
    error.value = ''
    try {
      const answer = await rivenApi.claim(shown.id)
      showToast(`已认领「${familyName.value} 紫卡」——复制口令私聊 ${shown.seller_name} 完成交易`, 'success')
      const updated = { ...shown, ...(answer?.listing ?? {}) }
      listing.value = { ...updated, status: answer?.status ?? answer?.listing?.status ?? 'matched' }
      claimedHere.value = true
      emit.changed()
    } catch (failure) {
      error.value = errorMessage(failure, '操作失败')
    } finally {
      busy.value = false
    }
  }

  async function copyWhisper() {
    const shown = listing.value
    if (!shown) return
    const seller = role.value === 'seller'
    const copied = await copyText(rivenWhisperText(shown, seller ? 'seller' : 'claimer'))
    const to = seller ? shown.claimer_name || '认领人' : shown.seller_name
    showToast(copied ? `口令已复制——私聊 ${to}` : '复制失败', copied ? 'success' : 'error')
  }

  const confirmDelivery = () => run(rivenApi.done, '已确认交付——紫卡交易完成')
  function release() {
    if (confirmed('release')) void run(rivenApi.release, '认领已解除')
  }
  function withdraw() {
    if (confirmed('cancel')) void run(rivenApi.cancel, '挂单已撤销')
  }

  return {
    listing,
    role,
    group,
    involved,
    showActions,
    familyName,
    sellerOffline,
    estimate,
    error,
    busy,
    armed,
    claim,
    copyWhisper,
    confirmDelivery,
    release,
    withdraw,
  }
}
