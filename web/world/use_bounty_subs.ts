// The bounty subscriptions: the vocabulary, a draft per syndicate, and the rules as the
// store holds them, added, switched and removed with their optimistic changes undone on failure.
import { computed, reactive, ref } from 'vue'
import { normalizeError } from '../account/api_error'
import { socialApi } from '../social/social_api'
import { useSocialStore } from '../social/social_store'
import type { Subscription } from '../social/social_types'
import { showToast } from '../shell/kit/toast'
import { describeBountyTarget, encodeBountyTarget, normalizeFilters } from './bounty_target'
import { world, type BountySyndicate } from './world_api'

export interface BountyDraft {
  m: string
  c: string
  a: string
  r: string[]
  s: boolean
}

const emptyDraft = (): BountyDraft => ({ m: '', c: '', a: '', r: [], s: false })

export function useBountySubs() {
  const social = useSocialStore()
  const syndicates = ref<BountySyndicate[]>([])
  const loading = ref(false)
  const failed = ref(false)
  const drafts = reactive(new Map<string, BountyDraft>())
  const busy = reactive(new Set<string>())
  const tab = ref('all')

  const rules = computed(() => social.subs.filter((sub) => sub.kind === 'bounty'))
  const rulesOf = (id: string) => rules.value.filter((sub) => sub.target === id || sub.target.startsWith(`${id}:`))
  const nameOf = (id: string) => syndicates.value.find((s) => s.id === id)?.名称 || id || '未知集团'
  const draftOf = (id: string) => {
    if (!drafts.has(id)) drafts.set(id, emptyDraft())
    return drafts.get(id)!
  }
  const encoded = (id: string) => encodeBountyTarget(id, draftOf(id))

  async function load(): Promise<void> {
    loading.value = true
    failed.value = false
    try {
      syndicates.value = normalizeFilters(await world.bountyFilters())
    } catch {
      failed.value = true
    } finally {
      loading.value = false
    }
  }

  async function add(id: string): Promise<void> {
    if (busy.has(id)) return
    const target = encoded(id)
    if (target === id) return showToast('至少选一个维度', 'info')
    const description = describeBountyTarget(target, syndicates.value)
    const entry: Subscription = { kind: 'bounty', target, enabled: true, lead_min: null, notify_at_min: null }
    social.subs = [entry, ...social.subs.filter((sub) => !(sub.kind === 'bounty' && sub.target === target))]
    drafts.set(id, emptyDraft())
    busy.add(id)
    try {
      await socialApi.putSub({ kind: 'bounty', target, enabled: true })
      showToast(`已订阅 ${nameOf(id)}：${description}`, 'success')
    } catch (error) {
      social.subs = social.subs.filter((sub) => sub !== entry && !(sub.kind === 'bounty' && sub.target === target))
      showToast(normalizeError(error).message, 'error')
    } finally {
      busy.delete(id)
    }
  }

  async function setEnabled(target: string, enabled: boolean): Promise<void> {
    const flip = (value: boolean) =>
      (social.subs = social.subs.map((sub) => (sub.kind === 'bounty' && sub.target === target ? { ...sub, enabled: value } : sub)))
    flip(enabled)
    try {
      await socialApi.putSub({ kind: 'bounty', target, enabled })
    } catch (error) {
      flip(!enabled)
      showToast(normalizeError(error).message, 'error')
    }
  }

  async function remove(target: string): Promise<void> {
    const before = social.subs
    social.subs = before.filter((sub) => !(sub.kind === 'bounty' && sub.target === target))
    try {
      await socialApi.delSub('bounty', target)
    } catch (error) {
      social.subs = before
      showToast(normalizeError(error).message, 'error')
    }
  }

  return { syndicates, loading, failed, tab, rules, rulesOf, nameOf, draftOf, encoded, busy, load, add, setEnabled, remove }
}
