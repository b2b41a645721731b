// Screenshot recognition in the room: a snip inside the shell or an image pasted into the
// page goes to the service's text recognition, is classified as the squad or the reward
// screen, and one click fills the user's relic and refinement or reports the reward taken.
import { onBeforeUnmount, onMounted, ref } from 'vue'
import { inShell, invokeShell } from '../shell/bridge/desktop'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { useRelicStore } from '../relics/store'
import { ocrLines } from '../riven/riven_ocr'
import type { RoomPage } from './room_page'
import { classifyRoomShot, type LoadoutEntry, type RewardChoice, type RoomShotResult } from './room_shot'
import { roomRefinementOf } from './shot_lines'

export type ShotStage = 'menu' | 'work' | 'result'

const RECOGNISING = '正在识别…'
const UNKNOWN_SHOWN = 6

export function imageOfPaste(event: ClipboardEvent): File | null {
  const item = [...(event.clipboardData?.items ?? [])].find((entry) => entry.type.startsWith('image/'))
  return item?.getAsFile() ?? null
}

/** The first recognised texts, as the "unknown" result shows them. */
export const unknownTexts = (lines: readonly string[]) => lines.slice(0, UNKNOWN_SHOWN).join(' · ')

export function useRoomShot(page: RoomPage) {
  const relics = useRelicStore()
  const store = page.store
  const open = ref(false)
  const stage = ref<ShotStage>('menu')
  const status = ref('')
  const result = ref<RoomShotResult | null>(null)
  const busy = ref(false)

  function openMenu(): void {
    result.value = null
    stage.value = 'menu'
    open.value = true
  }

  function close(): void {
    open.value = false
    stage.value = 'menu'
    result.value = null
  }

  function backToMenu(): void {
    stage.value = 'menu'
    result.value = null
  }

  const memberNames = () => store.members.map((m) => m.name).filter(Boolean)
  const rewardNames = () => [...new Set([...relics.relicByName.values()].flatMap((relic) => relic.rewards.map((r) => r.name)))]

  async function recognize(image: Blob, statusText = RECOGNISING): Promise<void> {
    if (busy.value) return
    busy.value = true
    open.value = true
    stage.value = 'work'
    status.value = statusText
    try {
      const outcome = await ocrLines(image)
      const lines = outcome.ok ? outcome.lines : []
      if (lines.length === 0) {
        stage.value = 'menu'
        showToast('没识别到文字，换一张更清晰的截图试试', 'error')
        return
      }
      result.value = classifyRoomShot(lines, memberNames(), rewardNames())
      stage.value = 'result'
    } catch {
      stage.value = 'menu'
      showToast('OCR 服务不可用——请确认站点已启动', 'error')
    } finally {
      busy.value = false
    }
  }

  async function snip(): Promise<void> {
    if (!inShell || busy.value) return
    stage.value = 'work'
    status.value = '请在屏幕上框选要识别的区域（Esc 取消）'
    let bytes: ArrayBuffer
    try {
      bytes = await invokeShell('snip_region')
    } catch (error) {
      stage.value = 'menu'
      showToast(`截屏失败：${typeof error === 'string' ? error : errorMessage(error, String(error))}`, 'error')
      return
    }
    if (bytes.byteLength === 0) {
      stage.value = 'menu'
      showToast('已取消截图', 'info')
      return
    }
    await recognize(new Blob([bytes], { type: 'image/png' }), '截屏完成，OCR 识别中…')
  }

  function onPaste(event: ClipboardEvent): void {
    if (!store.room || store.observing || busy.value) return
    const image = imageOfPaste(event)
    if (!image) return
    event.preventDefault()
    void recognize(image)
  }

  // A relic read with its era that the table lacks (a misread code) is resolved like typed text.
  function relicOf(read: string): string | null {
    if (relics.relicByName.has(read)) return read
    return relics.resolveRelicName(read, store.room?.era || '古纪')
  }

  async function takeLoadout(entry: LoadoutEntry): Promise<void> {
    if (!entry.relic) return
    const relic = relicOf(entry.relic)
    if (!relic) {
      showToast(`未在核桃库匹配到「${entry.relic}」`, 'error')
      return
    }
    const refinement = roomRefinementOf(entry.refinement)
    if (!(await store.pushSlot({ relic }))) return
    if (refinement && !(await store.pushSlot({ refinement }))) return
    close()
    showToast(refinement ? `已填入 ${relic} · ${refinement}` : `已填入 ${relic}`, 'success')
  }

  async function takeReward(choice: RewardChoice): Promise<void> {
    if (!page.roundRunning.value) return
    if (!(await store.pushSlot({ dropName: choice.name }))) return
    close()
    showToast(`已填报获得：${choice.name}`, 'success')
  }

  onMounted(() => document.addEventListener('paste', onPaste))
  onBeforeUnmount(() => document.removeEventListener('paste', onPaste))

  return { open, stage, status, result, busy, inShell, openMenu, close, backToMenu, snip, recognize, takeLoadout, takeReward }
}
