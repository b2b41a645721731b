import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import FeedBoard from './FeedBoard.vue'
import OrderBook from './OrderBook.vue'
import { testCatalog, testOrder } from './trade_test_catalog'

const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<i />' } }] })
const claim = { id: '3', takerName: '乙', qty: 1, matchedUntil: new Date(Date.now() + 3600_000).toISOString(), opt: null }
const own = testOrder({ id: '7', viewerRole: 'owner', claims: [claim] })
const stranger = testOrder({ id: '8', owner: { id: '2', name: '丙', title: null, presence: 'online', badge: 'good' } })
const common = { loading: false, viewerId: '1', catalog: testCatalog() }
const boards = {
  OrderBook: () =>
    mount(OrderBook, {
      props: { ...common, sell: [own], buy: [stranger], rarity: '', filtered: false, mineIds: new Set<string>() },
      global: { plugins: [router] },
    }),
  FeedBoard: () =>
    mount(FeedBoard, {
      props: { ...common, sell: [own], buy: [stranger], totals: { orders: 2, items: 1 }, syncedAt: Date.now() },
      global: { plugins: [router] },
    }),
}

beforeEach(() => setActivePinia(createPinia()))

describe.each(Object.keys(boards) as (keyof typeof boards)[])('%s passes its rows’ events up', (board) => {
  it.each([
    ['[data-order="7"] button', '改单', 'edit', [own]],
    ['[data-order="7"] button', '数量 +1', 'act', ['bump', own]],
    ['[data-order="7"] button[title=复制游戏内私聊口令]', '', 'copy', [own]],
    ['[data-claim="3"] button', '复制游戏内私聊口令', 'copyClaim', [own, claim]],
    ['[data-claim="3"] button', '确认这份成交', 'claimAct', ['done', own, claim]],
    ['[data-order="8"] button', '认领', 'take', [stranger]],
    ['[data-order="8"] button[title=举报此挂单]', '', 'report', [stranger]],
  ])('%s "%s" raises %s', async (selector, text, event, args) => {
    const view = boards[board]()
    await view
      .findAll(selector)
      .find((button) => button.text() === text)!
      .trigger('click')
    expect(view.emitted(event)).toEqual([args])
  })
})
