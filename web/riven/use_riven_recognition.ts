// Recognition input of the riven page: a snip inside the shell, a pasted image or a dropped
// one, one at a time, with its progress and status, filling the page's weapon and lines.
import { onBeforeUnmount, onMounted, ref } from 'vue'
import { inShell, invokeShell } from '../shell/bridge/desktop'
import { showToast } from '../shell/kit/toast'
import { firstImage, rankWarning, recognisedLines, recognitionStatus } from './recognition_report'
import { recognizeRiven } from './riven_ocr'
import { estimateRivenRank } from './riven_shape'
import type { RivenPageState } from './use_riven_page'

const OCR_FAILED = 'OCR 识别失败，请换张更清晰的截图'

const isFileDrag = (event: DragEvent) => event.dataTransfer?.types.includes('Files') ?? false

export function useRivenRecognition(page: RivenPageState) {
  const busy = ref(false)
  const snipping = ref(false)
  const status = ref('')
  /** How many drag-enter events are not yet matched by a leave: above 0 while files hover the window. */
  const dragDepth = ref(0)

  async function analyzeRivenImage(image: Blob): Promise<void> {
    if (busy.value) return
    busy.value = true
    status.value = '识别中 0%'
    try {
      const result = await recognizeRiven(image, (percent) => (status.value = `识别中 ${percent}%`))
      if (result.weapon) page.selectWeapon(result.weapon, false)
      if (result.lines.length) page.setLines(recognisedLines(result, page.weapon.value?.cls))
      const rank = estimateRivenRank(page.weapon.value, page.lines.value)
      status.value = recognitionStatus(result, result.weapon ? result.weapon.zh || result.weapon.en : null, rank)
      if (rank < 8) showToast(rankWarning(rank), 'error')
    } catch (error) {
      status.value = ''
      showToast(error instanceof Error && error.message ? error.message : OCR_FAILED, 'error')
    } finally {
      busy.value = false
    }
  }

  async function snip(): Promise<void> {
    if (!inShell || busy.value || snipping.value) return
    snipping.value = true
    status.value = '请在屏幕上框选紫卡区域（Esc 取消）'
    try {
      const png = await invokeShell('snip_region')
      status.value = ''
      if (png.byteLength > 0) await analyzeRivenImage(new Blob([png], { type: 'image/png' }))
    } catch (error) {
      status.value = ''
      showToast(`截屏失败：${error instanceof Error ? error.message : String(error)}`, 'error')
    } finally {
      snipping.value = false
    }
  }

  function onPaste(event: ClipboardEvent): void {
    const image = [...(event.clipboardData?.files ?? [])].find((file) => file.type.startsWith('image/'))
    if (!image) return
    event.preventDefault()
    void analyzeRivenImage(image)
  }

  function onDragEnter(event: DragEvent): void {
    if (isFileDrag(event)) dragDepth.value += 1
  }

  function onDragOver(event: DragEvent): void {
    if (isFileDrag(event)) event.preventDefault()
  }

  function onDragLeave(event: DragEvent): void {
    if (isFileDrag(event)) dragDepth.value = Math.max(0, dragDepth.value - 1)
  }

  function onDrop(event: DragEvent): void {
    const files = [...(event.dataTransfer?.files ?? [])]
    dragDepth.value = 0
    if (files.length === 0) return
    event.preventDefault()
    const picked = firstImage(files)
    if (!picked.image) return showToast(picked.error, 'error')
    if (picked.notice) showToast(picked.notice, 'info')
    void analyzeRivenImage(picked.image)
  }

  const listeners = { paste: onPaste, dragenter: onDragEnter, dragover: onDragOver, dragleave: onDragLeave, drop: onDrop } as const
  onMounted(() => {
    for (const [name, listener] of Object.entries(listeners)) window.addEventListener(name, listener as EventListener)
  })
  onBeforeUnmount(() => {
    for (const [name, listener] of Object.entries(listeners)) window.removeEventListener(name, listener as EventListener)
  })

  return { busy, snipping, status, dragDepth, analyzeRivenImage, snip, canSnip: inShell }
}
