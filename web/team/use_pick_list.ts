// The keyboard of a suggestion list under an input: Escape closes, the arrows move the
// active row round the list, Enter takes the active row while the list shows rows.
import { ref } from 'vue'

export function usePickList() {
  const open = ref(false)
  const active = ref(0)

  function restart(show: boolean): void {
    active.value = 0
    open.value = show
  }

  /** 'pick' when Enter should take rows[active]; 'enter' for an Enter the list does not take. */
  function onKey(event: KeyboardEvent, rowCount: number): 'pick' | 'enter' | undefined {
    if (event.key === 'Escape') open.value = false
    else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && rowCount > 0) {
      event.preventDefault()
      active.value = (active.value + (event.key === 'ArrowDown' ? 1 : -1) + rowCount) % rowCount
    } else if (event.key === 'Enter') return open.value && rowCount > 0 ? 'pick' : 'enter'
    return undefined
  }

  return { open, active, restart, onKey }
}
