// Copying text, by whichever way this page has: the browser's clipboard, the shell's
// clipboard plug-in, or the old copy command on a hidden text area.
import { shellPlugin } from '../bridge/desktop'

function copyBySelection(text: string): boolean {
  const area = document.createElement('textarea')
  area.value = text
  area.readOnly = true
  area.style.cssText = 'position:fixed;top:0;left:0;opacity:0;pointer-events:none'
  document.body.appendChild(area)
  try {
    area.select()
    return document.execCommand('copy')
  } catch {
    return false
  } finally {
    area.remove()
  }
}

export async function copyText(text: unknown): Promise<boolean> {
  const value = text === undefined || text === null ? '' : String(text)
  if (!value) return false
  try {
    await navigator.clipboard.writeText(value)
    return true
  } catch {
    // Refused without a gesture, or no clipboard API: try the next way.
  }
  try {
    await (await shellPlugin('clipboardManager')).writeText(value)
    return true
  } catch {
    return copyBySelection(value)
  }
}
