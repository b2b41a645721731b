// What the title bar's close button does, as the user chose it once ("记住我的选择") or in
// the settings; unreadable storage means asking.

export const CLOSE_ACTION_KEY = 'wf_close_action'

export type CloseChoice = 'tray' | 'quit'
export type CloseAction = CloseChoice | 'ask'

export function readCloseAction(storage: Pick<Storage, 'getItem'> = localStorage): CloseAction {
  try {
    const stored = storage.getItem(CLOSE_ACTION_KEY)
    return stored === 'tray' || stored === 'quit' ? stored : 'ask'
  } catch {
    return 'ask'
  }
}

export function rememberCloseAction(choice: CloseChoice, storage: Pick<Storage, 'setItem'> = localStorage): void {
  try {
    storage.setItem(CLOSE_ACTION_KEY, choice)
  } catch {
    // The choice still applies now; it is asked again next time.
  }
}
