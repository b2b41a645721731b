// The listing dialog's state: the traits taken from the page, the fields the seller fills in,
// the price estimate (only the newest answer counts) and the submit with its checks.
import { computed, ref, watch, type Ref } from 'vue'
import { normalizeError } from '../account/api_error'
import { showToast } from '../shell/kit/toast'
import type { PageLine } from './page_lines'
import { rivenApi } from './riven_api'
import { FULL_RANK, listingDraft, listingProblem, listingTraits } from './riven_listing'
import { estimateRivenPrice, type RivenPriceEstimate } from './riven_price'
import type { RivenWeapon } from './riven_weapons'

export interface ListRivenInput {
  open: boolean
  weapon: RivenWeapon | null
  lines: readonly PageLine[]
  grade: string | null
  score: number | null
}

/** Pending while asked, none when the estimate failed. */
export type EstimateState = { pending: true } | { pending: false; estimate: RivenPriceEstimate | null }

export function useListRiven(props: ListRivenInput, done: () => void) {
  const polarity = ref('')
  const rolls: Ref<number | null> = ref(0)
  const price: Ref<number | null> = ref(null)
  const error = ref('')
  const tried = ref(false)
  const sending = ref(false)
  const estimate = ref<EstimateState>({ pending: false, estimate: null })
  let asked = 0

  const traits = computed(() => listingTraits(props.lines, props.weapon?.cls))
  const form = computed(() => ({ weapon: props.weapon, traits: traits.value, polarity: polarity.value, price: price.value }))
  const problem = computed(() => listingProblem(form.value))
  const polarityMissing = computed(() => tried.value && !polarity.value)
  const positives = computed(() => traits.value.filter((trait) => !trait.neg).length)
  const negatives = computed(() => traits.value.length - positives.value)

  async function askEstimate(): Promise<void> {
    const ask = ++asked
    estimate.value = { pending: true }
    const weapon = props.weapon
    let answer: RivenPriceEstimate | null = null
    try {
      answer = await estimateRivenPrice({
        weaponSlug: weapon?.slug,
        weaponFamily: weapon?.family,
        dispo: weapon?.dispo,
        traits: traits.value,
        polarity: polarity.value || undefined,
        rank: FULL_RANK,
        rolls: rolls.value ?? 0,
        grade: props.grade ?? undefined,
        score: props.score ?? undefined,
      })
    } catch {
      answer = null
    }
    if (ask === asked) estimate.value = { pending: false, estimate: answer }
  }

  watch(
    () => props.open,
    (open) => {
      if (!open) return
      polarity.value = ''
      rolls.value = 0
      price.value = null
      error.value = ''
      tried.value = false
      void askEstimate()
    },
    { immediate: true },
  )
  watch([traits, () => props.weapon], () => {
    if (props.open) void askEstimate()
  })

  const band = computed(() => {
    const state = estimate.value
    return !state.pending && state.estimate && state.estimate.low !== null && state.estimate.high !== null ? state.estimate : null
  })
  const median = computed(() => (band.value ? Math.round((band.value.low! + band.value.high!) / 2) : null))

  async function submit(): Promise<void> {
    tried.value = true
    const found = problem.value
    if (found) {
      error.value = found
      return
    }
    error.value = ''
    sending.value = true
    try {
      await rivenApi.create(listingDraft({ ...form.value, weapon: props.weapon!, price: price.value! }, rolls.value))
      showToast('紫卡已上架', 'success')
      done()
    } catch (failure) {
      error.value = normalizeError(failure).message || '操作失败'
    } finally {
      sending.value = false
    }
  }

  return {
    polarity,
    rolls,
    price,
    error,
    tried,
    sending,
    estimate,
    band,
    median,
    traits,
    problem,
    polarityMissing,
    positives,
    negatives,
    submit,
  }
}
