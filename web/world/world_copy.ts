// Copying a name shown on the deck, with the toast that says how it went.
import { normalizeName } from '../relics/names'
import { copyText } from '../shell/clipboard/clipboard'
import { showToast } from '../shell/kit/toast'

export const COPY_FAILED = '复制失败，请手动输入名称'

export async function copyName(raw: string, failure = COPY_FAILED): Promise<void> {
  const text = normalizeName(raw)
  const copied = await copyText(text).catch(() => false)
  if (copied) showToast(`已复制：${text}`, 'success')
  else showToast(failure, 'error')
}
