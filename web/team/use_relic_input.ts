// The own seat's relic input: suggestions while typing, resolution of a typed code when the
// input is left, and the service told only of a real change.
import { computed, ref } from 'vue'
import { showToast } from '../shell/kit/toast'
import { usePickList } from './use_pick_list'
import type { RoomPage } from './room_page'
import { relicSuggestionNames, stripRoomEra, suggestionRow } from './room_rules'

export function useRelicInput(page: RoomPage) {
  const { store, relics } = page
  const text = ref('')
  const editing = ref(false)
  const list = usePickList()
  const era = () => store.room?.era || '古纪'
  const mine = () => store.myMember?.relic ?? ''
  const strip = (name: string) => stripRoomEra(name, store.room?.era)

  const rows = computed(() =>
    list.open.value
      ? relicSuggestionNames(relics, text.value, store.room?.era).map((name) =>
          suggestionRow(relics, name, text.value, store.room?.era, page.relicValueMap.value),
        )
      : [],
  )

  const resolveTyped = (typed: string) => relics.resolve(typed, era()) ?? relics.suggest(typed, era())[0]

  function sync(): void {
    if (!editing.value) text.value = strip(mine())
  }

  function focus(): void {
    editing.value = true
    list.restart(text.value.trim() !== '')
  }

  function type(value: string): void {
    text.value = value
    editing.value = true
    list.restart(value.trim() !== '')
  }

  function choose(name: string): void {
    const relic = relics.byName(name) ? name : resolveTyped(name)
    if (!relic) return
    list.open.value = false
    text.value = strip(relic)
    void store.pushSlot({ relic })
  }

  function keydown(event: KeyboardEvent): void {
    const key = list.onKey(event, rows.value.length)
    const picked =
      key === 'pick' ? (rows.value[list.active.value] ?? rows.value[0]).name : key === 'enter' ? resolveTyped(text.value) : undefined
    if (!picked) return
    event.preventDefault()
    choose(picked)
  }

  function blur(): void {
    editing.value = false
    list.open.value = false
    const typed = text.value.trim()
    if (!typed) {
      if (mine()) void store.pushSlot({ relic: '' })
      text.value = ''
      return
    }
    const relic = relics.resolve(typed, era())
    if (!relic) {
      text.value = strip(mine())
      showToast(`未找到匹配"${typed}"的核桃，已恢复`, 'error')
    } else if (relic !== mine()) choose(relic)
    else text.value = strip(relic)
  }

  return { text, editing, list, rows, sync, focus, type, choose, keydown, blur }
}
