// What every order list does with its rows' buttons: bump, hide or show, withdraw, confirm or
// release a claim, copy a whisper, and taking an order through the claim dialog.
import type { Ref } from 'vue'
import { ref } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { useAuthStore } from '../account/auth'
import { copyText } from '../shell/clipboard/clipboard'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import type { ClaimActKind, OrderActKind, OrderRowHandlers } from './order_row_events'
import { itemNameOf, type TradeCatalog } from './shared'
import { trade } from './trade_api'
import { bumpedQty } from './trade_rules'
import type { TradeClaim, TradeOrder } from './trade_types'
import { orderWhisperText } from './whisper'

/** Where the rows stand: the live board and the personal shelves word some toasts their own way. */
export type RowWording = 'item' | 'live' | 'shelf'

export function useOrderActions(catalog: Ref<TradeCatalog>, reload: () => unknown, wording: RowWording = 'item') {
  const auth = useAuthStore()
  const router = useRouter()
  const route = useRoute()
  const claiming = ref<TradeOrder | null>(null)
  const busy = ref(false)

  async function run(work: () => Promise<unknown>, done: string) {
    try {
      await work()
      showToast(done, 'success')
    } catch (error) {
      showToast(errorMessage(error, '操作失败'), 'error')
    }
    await reload()
  }

  function act(kind: OrderActKind, order: TradeOrder) {
    if (kind === 'bump') {
      const qty = bumpedQty(order.qty)
      if (qty === null) return showToast('数量最多 99', 'error')
      return run(() => trade.update(order.id, { qty }), `数量已改为 ${qty}`)
    }
    if (kind === 'visible') {
      const hiding = order.visible
      const text =
        wording === 'live'
          ? hiding
            ? '挂单已隐藏'
            : '挂单已显示'
          : hiding
            ? '已隐藏——重新上架需重新排队约 1 分钟'
            : '已显示——约 1 分钟后公开可见'
      return run(() => trade.update(order.id, { visible: !hiding }), text)
    }
    return run(() => trade.cancel(order.id), '挂单已撤销')
  }

  function doneText(claim: TradeClaim): string {
    if (wording === 'live') return '已确认成交'
    if (wording === 'shelf') return `已确认成交（${claim.takerName} ×${claim.qty}）`
    return '已确认成交，计入本站行情'
  }

  function claimAct(kind: ClaimActKind, order: TradeOrder, claim: TradeClaim) {
    if (kind === 'done') return run(() => trade.done(order.id, claim.id), doneText(claim))
    return run(() => trade.release(order.id, claim.id), '认领已解除，份额已退回')
  }

  async function copy(order: TradeOrder) {
    if (!order.viewerRole) return
    const ok = await copyText(orderWhisperText(catalog.value, order, order.viewerRole, order.claims?.[0]))
    const failed = wording === 'shelf' ? '复制失败' : '复制失败，请手动联系'
    showToast(ok ? '口令已复制——到游戏里粘贴私聊对方' : failed, ok ? 'success' : 'error')
  }

  async function copyClaim(order: TradeOrder, claim: TradeClaim) {
    const role = order.viewerRole ?? 'taker'
    const ok = await copyText(orderWhisperText(catalog.value, order, role, claim))
    const who = role === 'owner' ? claim.takerName : order.owner.name
    showToast(ok ? `口令已复制——私聊 ${who}` : '复制失败', ok ? 'success' : 'error')
  }

  function signInFirst(text: string): boolean {
    if (auth.user) return true
    showToast(text, 'error')
    void router.push({ name: 'login', query: { next: route.fullPath } })
    return false
  }

  function take(order: TradeOrder) {
    if (signInFirst('登录后才能认领挂单')) claiming.value = order
  }

  async function confirmClaim(qty: number, opt: 'base' | 'mixed' | null) {
    const order = claiming.value
    if (!order) return
    busy.value = true
    try {
      await trade.deal(order.id, qty, opt)
      showToast(`已认领「${itemNameOf(catalog.value, order.slug)}」×${qty}——联系 ${order.owner.name} 完成交易`, 'success')
      claiming.value = null
      await reload()
    } catch (error) {
      showToast(errorMessage(error, '操作失败'), 'error')
    } finally {
      busy.value = false
    }
  }

  /** Listeners for a board's row events; `edit` stays the page's own, as each page opens its editor its own way. */
  function rowHandlers(edit: (order: TradeOrder) => void): Omit<OrderRowHandlers, 'report'> {
    return { take, edit, act, claimAct, copy, copyClaim }
  }

  return { act, claimAct, copy, copyClaim, take, claiming, busy, confirmClaim, signInFirst, rowHandlers }
}
