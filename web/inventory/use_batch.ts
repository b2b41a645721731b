// Batch mode over the inventory page: the selection and its sums, and the batch changes, sent
// one request after another.
import { computed } from 'vue'
import { confirm } from '../shell/kit/confirm'
import { showToast } from '../shell/kit/toast'
import { inventoryApi } from './inventory_api'
import type { InventoryItem } from './inventory_list'
import { answeredQty, batchDelta } from './inventory_view'
import type { InventoryPageState } from './use_inventory_page'

/** Sends `act` for each item in turn; answers the names it succeeded for and the failure count. */
async function eachInTurn(items: readonly InventoryItem[], act: (item: InventoryItem) => Promise<boolean>) {
  const done: string[] = []
  let failed = 0
  for (const item of items) {
    try {
      if (await act(item)) done.push(item.name)
    } catch {
      failed++
    }
  }
  return { done, failed }
}

function report(done: number, doneText: string, failed: number, failedText: string) {
  if (done) showToast(`${doneText} ${done} 种物品`, 'success')
  if (failed) showToast(`${failed} ${failedText}`, 'error')
}

export function useBatch(page: InventoryPageState) {
  const selectedItems = computed(() => page.items.value.filter((item) => page.selected.has(item.name)))
  const selectedQty = computed(() => selectedItems.value.reduce((sum, item) => sum + item.qty, 0))
  const sumOf = (field: 'price' | 'ducats') => selectedItems.value.reduce((sum, item) => sum + page.metaOf(item.name)[field] * item.qty, 0)
  const estPlat = computed(() => sumOf('price'))
  const estDucats = computed(() => sumOf('ducats'))
  const allChecked = computed(() => page.filtered.value.length > 0 && page.filtered.value.every((item) => page.selected.has(item.name)))

  function selectAll() {
    const everyone = !allChecked.value
    page.selected.clear()
    if (everyone) for (const item of page.filtered.value) page.selected.add(item.name)
  }

  function invert() {
    const others = page.filtered.value.filter((item) => !page.selected.has(item.name)).map((item) => item.name)
    page.selected.clear()
    for (const name of others) page.selected.add(name)
  }

  async function adjustSelected(d: number) {
    const { done, failed } = await eachInTurn(selectedItems.value, async (item) => {
      const delta = batchDelta(item.qty, d)
      if (delta === 0) return false
      const answer = await inventoryApi.adjust(item.name, delta)
      page.applyQty(item.name, answeredQty(answer, item.qty + delta))
      return true
    })
    report(done.length, '已更新', failed, '种物品更新失败')
  }

  async function removeAll(targets: readonly InventoryItem[], doneText: string) {
    const { done, failed } = await eachInTurn(targets, async (item) => {
      await inventoryApi.remove(item.name)
      return true
    })
    page.setItems(page.items.value.filter((item) => !done.includes(item.name)))
    report(done.length, doneText, failed, '种物品删除失败')
  }

  async function deleteSelected() {
    const targets = selectedItems.value
    const n = targets.length
    if (!n || !(await confirm('删除所选物品', `将删除已选中的 ${n} 种物品，此操作不可撤销。`, { okText: '删除', danger: true }))) return
    await removeAll(targets, '已删除')
  }

  async function clearAll() {
    const targets = page.items.value
    const n = targets.length
    if (!n || !(await confirm('清空全部库存', `将删除全部 ${n} 种物品，此操作不可撤销。`, { okText: '清空', danger: true }))) return
    await removeAll(targets, '已清空')
    page.selected.clear()
  }

  return { selectedItems, selectedQty, estPlat, estDucats, allChecked, selectAll, invert, adjustSelected, deleteSelected, clearAll }
}

export type BatchState = ReturnType<typeof useBatch>
