// Copying a reward's name from a table, with the toast that says how it went.
import { showToast } from '../shell/kit/toast'

export async function copyNameWithToast(
  copy: (name: string) => Promise<boolean>,
  name: string,
  failed = '复制失败，请手动选择名称',
): Promise<void> {
  const copied = await copy(name).catch(() => false)
  if (copied) showToast(`已复制：${name}`, 'success')
  else showToast(failed, 'error')
}
