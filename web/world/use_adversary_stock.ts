// The adversary view's crowd stock: both vendors' reports, loaded at start and whenever a
// vendor's period changes, with the row editor, flags and the screenshot report.
import { computed, reactive, ref, watch, type Ref } from 'vue'
import { normalizeError } from '../account/api_error'
import { useAuthStore } from '../account/auth'
import { invokeShell } from '../shell/bridge/desktop'
import { showToast } from '../shell/kit/toast'
import { ocrLines } from '../riven/riven_ocr'
import { adversaryPeriod, CODA_ANCHOR, TENET_ANCHOR } from './adversary'
import { draftChanged, type Viewer } from './adversary_rules'
import { readAdversaryShot, type ShotWeapon } from './adversary_shot'
import { world, type AdvStockEntry, type AdversaryVendor } from './world_api'

const ANCHORS: Record<AdversaryVendor, number> = { tenet: TENET_ANCHOR, coda: CODA_ANCHOR }
export const FLAG_NOTE_MAX = 200

export function useAdversaryStock(now: Ref<number>) {
  const auth = useAuthStore()
  const stock = reactive<Record<AdversaryVendor, AdvStockEntry[]>>({ tenet: [], coda: [] })
  const me = ref<{ id: string; isAdmin: boolean } | null>(null)
  const editing = ref<{ vendor: AdversaryVendor; en: string; elem: string | null; pct: number | null } | null>(null)
  const saving = ref(false)
  const flagPanel = ref<AdversaryVendor | null>(null)
  const flagForm = ref<{ id: string; note: string } | null>(null)
  const flagging = ref(false)
  const reading = reactive(new Set<AdversaryVendor>())

  const win = (vendor: AdversaryVendor) => adversaryPeriod(now.value, ANCHORS[vendor])
  const viewer = computed<Viewer>(() => ({
    signedIn: auth.isLoggedIn,
    id: me.value?.id ?? auth.user?.id ?? '',
    isAdmin: !!me.value?.isAdmin,
  }))
  const entryOf = (vendor: AdversaryVendor, en: string) => stock[vendor].find((entry) => entry.weapon_en === en)

  async function loadVendor(vendor: AdversaryVendor): Promise<void> {
    try {
      const answer = await world.advStock(vendor)
      stock[vendor] = Array.isArray(answer.entries) ? answer.entries : []
      if (answer.me) me.value = answer.me
      editing.value = null
    } catch {
      // The last entries stay.
    }
  }
  const load = () => Promise.all([loadVendor('tenet'), loadVendor('coda')])
  watch(() => [win('tenet'), win('coda')].join(), load, { immediate: true })

  function edit(vendor: AdversaryVendor, en: string): void {
    const entry = entryOf(vendor, en)
    editing.value = { vendor, en, elem: entry?.elem ?? null, pct: entry?.pct ?? null }
  }

  async function finishEdit(): Promise<void> {
    const draft = editing.value
    if (saving.value || !draft) return
    editing.value = null
    if (!draftChanged(draft, entryOf(draft.vendor, draft.en))) return
    saving.value = true
    try {
      await world.advReport(draft.vendor, win(draft.vendor), [{ weapon_en: draft.en, elem: draft.elem!, pct: draft.pct }])
      showToast('已上报本行加成', 'success')
      await load()
    } catch (error) {
      showToast(normalizeError(error).message, 'error')
    } finally {
      saving.value = false
    }
  }

  function toggleFlags(vendor: AdversaryVendor): void {
    if (!auth.isLoggedIn) return showToast('登录后才能提交异议', 'info')
    flagPanel.value = flagPanel.value === vendor ? null : vendor
    flagForm.value = null
  }

  async function sendFlag(): Promise<void> {
    const form = flagForm.value
    if (flagging.value || !form) return
    flagging.value = true
    try {
      await world.advFlag(form.id, form.note.trim().slice(0, FLAG_NOTE_MAX))
      showToast('异议已提交', 'success')
      flagForm.value = null
      await load()
    } catch (error) {
      const failure = normalizeError(error)
      showToast(failure.message, 'error')
      if (failure.status === 409) flagForm.value = null
    } finally {
      flagging.value = false
    }
  }

  async function readShot(vendor: AdversaryVendor, blockName: string, weapons: readonly ShotWeapon[]): Promise<void> {
    if (reading.has(vendor)) return
    if (!auth.isLoggedIn) return showToast('请先登录，再上报识别结果', 'error')
    reading.add(vendor)
    editing.value = null
    flagPanel.value = null
    try {
      showToast(`请在屏幕上框选${blockName}在售列表（Esc 取消）`, 'info')
      const bytes = await invokeShell('snip_region')
      if (!bytes || bytes.byteLength === 0) return
      const outcome = await ocrLines(new Blob([bytes], { type: 'image/png' }))
      if (!outcome.ok) throw new Error(outcome.message)
      const read = readAdversaryShot(outcome.lines, weapons)
      const entries = [...read.entries]
        .filter(([, entry]) => entry.elem)
        .map(([weapon_en, entry]) => ({ weapon_en, elem: entry.elem!, pct: entry.pct }))
      if (entries.length === 0) return showToast('没识别到武器行——框选时把武器名和加成一起圈进去再试', 'error')
      const answer = await world.advReport(vendor, win(vendor), entries)
      showToast(`已上报 ${answer?.saved ?? entries.length}/${weapons.length} 件加成`, 'success')
      await load()
    } catch (error) {
      const failure = normalizeError(error)
      showToast(failure.status === 409 ? failure.message : `识别失败：${failure.message}`, 'error')
    } finally {
      reading.delete(vendor)
    }
  }

  return {
    stock,
    viewer,
    editing,
    saving,
    flagPanel,
    flagForm,
    flagging,
    reading,
    entryOf,
    edit,
    finishEdit,
    toggleFlags,
    sendFlag,
    readShot,
  }
}
