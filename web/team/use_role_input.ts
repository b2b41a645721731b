// A warframe picker over the room's warframe list: the own seat's role, and the host's
// required role of a seat in a custom room.
import { computed, ref } from 'vue'
import { usePickList } from './use_pick_list'
import type { RoomPage } from './room_page'
import { warframeSuggestions } from './room_rules'

export function useRoleInput(page: RoomPage, picked: (name: string) => void) {
  const text = ref('')
  const editing = ref(false)
  const list = usePickList()
  const rows = computed(() => (list.open.value ? warframeSuggestions(page.warframeList.value, text.value) : []))

  function type(value: string): void {
    text.value = value
    editing.value = true
    list.restart(true)
  }

  function choose(name: string): void {
    text.value = name
    list.open.value = false
    picked(name)
  }

  function keydown(event: KeyboardEvent): void {
    if (list.onKey(event, rows.value.length) !== 'pick') return
    event.preventDefault()
    choose(rows.value[list.active.value] ?? rows.value[0])
  }

  return { text, editing, list, rows, type, choose, keydown }
}
