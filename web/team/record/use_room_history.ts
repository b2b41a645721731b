// The held room's record panel: the room's settled rounds in pages, the selected round's drops
// by seat, the user's picks and their stocking.
import { computed, ref, watch } from 'vue'
import { confirm, html } from '../../shell/kit/confirm'
import { showToast } from '../../shell/kit/toast'
import { errorMessage } from '../../shell/format/error_message'
import type { useRoomStore } from '../room_store'
import { team } from '../team_api'
import type { DropSelection, RoomHistory, RoundDrop } from './record_types'
import { pageCount, pageOf } from '../../shell/format/paging'
import { selectionState } from './selection'

export const ROUNDS_PER_PAGE = 16

export function useRoomHistory(store: ReturnType<typeof useRoomStore>) {
  const history = ref<RoomHistory | null>(null)
  const selections = ref<DropSelection[]>([])
  const page = ref(1)
  const selectedRound = ref(0)

  const rounds = computed(() => history.value?.rounds ?? [])
  const pages = computed(() => pageCount(rounds.value.length, ROUNDS_PER_PAGE))
  const shownRounds = computed(() => pageOf(rounds.value, page.value, ROUNDS_PER_PAGE))
  const round = computed(() => rounds.value.find((r) => r.roundNumber === selectedRound.value) ?? null)
  const totals = computed(() => {
    const t = history.value?.totals
    return history.value ? `金 ${t?.gold ?? 0} · 银 ${t?.silver ?? 0} · 铜 ${t?.copper ?? 0}` : '--'
  })
  const pendingCount = computed(() => selections.value.filter((s) => !s.stocked).length)
  const stockedCount = computed(() => selections.value.length - pendingCount.value)

  async function loadHistory(): Promise<void> {
    if (!store.room) return
    try {
      const answer = await team.history(store.room.code)
      history.value = answer
      selections.value = answer.selections ?? []
      if (page.value > pages.value) page.value = 1
      if (!rounds.value.some((r) => r.roundNumber === selectedRound.value)) selectedRound.value = rounds.value[0]?.roundNumber ?? 0
    } catch {
      // The panel keeps what it had.
    }
  }

  async function loadSelections(): Promise<void> {
    if (!store.room) return
    try {
      selections.value = (await team.selections(store.room.code)).selections ?? []
    } catch {
      // The panel keeps what it had.
    }
  }

  const stateOf = (roundNumber: number, drop: RoundDrop) => selectionState(selections.value, roundNumber, drop.drop, drop.slot ?? 0)

  async function pick(drop: RoundDrop): Promise<void> {
    if (!store.room || !round.value || !drop.drop || stateOf(round.value.roundNumber, drop) === 'stocked') return
    try {
      const body = { roundNumber: round.value.roundNumber, itemName: drop.drop, slot: drop.slot ?? 0 }
      selections.value = (await team.toggleSelection(store.room.code, body)).selections ?? []
    } catch (error) {
      showToast(errorMessage(error, '操作失败'), 'error')
    }
  }

  async function stock(): Promise<void> {
    if (!store.room || !round.value) return
    const roundNumber = round.value.roundNumber
    const n = round.value.drops.filter((d) => d.drop).length
    const r = selections.value.filter((s) => s.roundNumber === roundNumber && !s.stocked).length
    if (n > 0 && r < n) {
      const body = html`共 <b style="color: var(--orange-ink)">${n}</b> 件出货，只选了 <b style="color: var(--holo-ink)">${r}</b> 件<br /><span
          style="color: var(--subtle)"
          >确定只入库已选中的吗？</span
        >`
      if (!(await confirm('还没选完，确定入库？', body, { okText: '入库已选' }))) return
    }
    try {
      const answer = await team.stockMine(store.room.code)
      await loadSelections()
      showToast(`已入库 ${answer?.count ?? 0} 件（按选中快照），已记入个人仓库`, 'success')
    } catch (error) {
      showToast(errorMessage(error, '入库失败'), 'error')
    }
  }

  watch(
    () => store.room,
    () => void Promise.all([loadHistory(), loadSelections()]),
    { immediate: true },
  )
  watch(
    () => [store.room?.roundState, store.room?.roundNumber] as const,
    ([state, number], [before, numberBefore]) => {
      if ((before === 'running' && state === 'completed') || number !== numberBefore) void loadHistory()
    },
  )

  return {
    history,
    selections,
    page,
    pages,
    selectedRound,
    shownRounds,
    round,
    totals,
    pendingCount,
    stockedCount,
    stateOf,
    pick,
    stock,
  }
}
