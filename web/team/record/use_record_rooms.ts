// The run record page's rooms: one room open at a time with its detail, its rounds opened and
// closed one by one, picking by hand and the one-click stocking of the user's own drops.
import { ref } from 'vue'
import { useAuthStore } from '../../account/auth'
import type { RecordId } from '../../account/record_id'
import { confirm, html } from '../../shell/kit/confirm'
import { showToast } from '../../shell/kit/toast'
import { errorMessage } from '../../shell/format/error_message'
import { myRecord } from './record_api'
import type { RecordRoom, RoomHistory, RoundDrop } from './record_types'
import { stockList } from './record_format'
import { belongsTo, recordSelectionState, roundHasStock } from './selection'

/** Whether the id is the signed-in user's. */
export function useIsMe(): (userId: RecordId) => boolean {
  const auth = useAuthStore()
  return (userId) => auth.user !== null && String(auth.user.id) === String(userId)
}

export function useRecordRooms() {
  const isMe = useIsMe()
  const openId = ref('')
  const detail = ref<RoomHistory | null>(null)
  const openRounds = ref(new Set<number>())
  const stockBusy = ref(false)

  async function toggleRoom(id: RecordId): Promise<void> {
    const key = String(id)
    if (openId.value === key) {
      openId.value = ''
      return
    }
    openId.value = key
    if (detail.value && !belongsTo(detail.value, key)) detail.value = null
    if (!detail.value) {
      try {
        const loaded = await myRecord.detail(key)
        // Another room opened meanwhile: this answer is not the one shown.
        if (openId.value === key && belongsTo(loaded, key)) detail.value = loaded
      } catch {
        // The room stays open with its loading text.
      }
    }
    if (openId.value !== key) return
    const first = belongsTo(detail.value, key) ? detail.value.rounds[0] : undefined
    openRounds.value = new Set(first ? [first.roundNumber] : [])
  }

  function toggleRound(roundNumber: number): void {
    const next = new Set(openRounds.value)
    if (!next.delete(roundNumber)) next.add(roundNumber)
    openRounds.value = next
  }

  async function onRowPick(roomId: RecordId, roundNumber: number, drop: RoundDrop): Promise<void> {
    if (!drop.drop) return
    const state = recordSelectionState(detail.value, roomId, roundNumber, drop.drop, drop.slot)
    if (state === 'stocked' || (state === 'none' && roundHasStock(detail.value, roomId, roundNumber))) return
    try {
      // The seat goes along, so that of two members with the same item the row clicked is the one picked.
      const answer = await myRecord.toggle(roomId, { roundNumber, itemName: drop.drop, selected: state === 'none', slot: drop.slot })
      if (belongsTo(detail.value, roomId)) detail.value = { ...detail.value, selections: answer?.selections ?? [] }
    } catch (error) {
      showToast(errorMessage(error, '操作失败'), 'error')
    }
  }

  async function onStock(room: RecordRoom): Promise<void> {
    if (stockBusy.value) return
    stockBusy.value = true
    try {
      const picked = await myRecord.autoSelect(room.id)
      const selections = picked?.selections ?? []
      if (belongsTo(detail.value, room.id)) detail.value = { ...detail.value, selections }
      const open = selections.filter((s) => !s.stocked)
      room.picked = open.length
      if (open.length === 0) {
        if (openId.value !== String(room.id)) await toggleRoom(room.id)
        showToast('没有可自动入库的掉落——已在下方展开，可手动挑选', 'info')
        return
      }
      const body = html`<p>将把 <b>${open.length}</b> 件战利品写入你的仓库：</p><p>${stockList(open)}</p>`
      if (!(await confirm('一键入库', body, { okText: `入库 ${open.length} 件`, cancelText: '再挑挑' }))) return
      const count = Number((await myRecord.stock(room.id))?.count) || 0
      showToast(`已成功入库 ${count} 件战利品`, 'success')
      room.pending = Math.max(0, room.pending - count)
      room.picked = 0
      // The stocking stands; a failed reload only leaves the detail as it was.
      if (belongsTo(detail.value, room.id)) detail.value = await myRecord.detail(room.id).catch(() => detail.value)
    } catch (error) {
      showToast(errorMessage(error, '入库失败'), 'error')
    } finally {
      stockBusy.value = false
    }
  }

  return { openId, detail, openRounds, stockBusy, isMe, toggleRoom, toggleRound, onRowPick, onStock }
}
