import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import AdminCardGrid from './AdminCardGrid.vue'

interface Row {
  id: string
  name: string
}

const ROWS: Row[] = [
  { id: 'a', name: '甲' },
  { id: 'b', name: '乙' },
]

function grid(items: Row[], failure = '') {
  return mount(AdminCardGrid<Row>, {
    props: { items, itemKey: (row: Row) => row.id, empty: '暂无记录', cardTest: 'row-card', failure },
    slots: { default: `<template #default="{ item }"><strong>{{ item.name }}</strong></template>` },
  })
}

function press(card: Element, key: string): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })
  card.dispatchEvent(event)
  return event
}

describe('AdminCardGrid', () => {
  it('draws each item through the slot as a focusable card and opens the one pressed', async () => {
    const view = grid(ROWS)
    const cards = view.findAll('[data-test=row-card]')
    expect(cards.map((card) => [card.text(), card.attributes('role'), card.attributes('tabindex')])).toEqual([
      ['甲', 'button', '0'],
      ['乙', 'button', '0'],
    ])
    await cards[1]!.trigger('click')
    expect(view.emitted('open')).toEqual([[ROWS[1]]])
  })

  it.each([
    ['Enter', true],
    [' ', true],
    ['Tab', false],
    ['a', false],
  ])('key %j opens the card: %s; only a key that opens it is kept from the page', (key, opens) => {
    const view = grid(ROWS)
    const event = press(view.get('[data-test=row-card]').element, key)
    expect(view.emitted('open') ?? []).toEqual(opens ? [[ROWS[0]]] : [])
    expect(event.defaultPrevented).toBe(opens)
  })

  it('says the empty text when there is nothing to show', () => {
    const view = grid([])
    expect(view.get('.admin-empty').text()).toBe('暂无记录')
    expect(view.find('[data-test=row-card]').exists()).toBe(false)
  })

  it('shows a failure instead of the cards, and asks for a retry', async () => {
    const view = grid(ROWS, '加载失败')
    expect(view.get('.admin-failure').text()).toContain('加载失败')
    expect(view.find('[data-test=row-card]').exists()).toBe(false)
    expect(view.find('.admin-empty').exists()).toBe(false)
    await view.get('.admin-failure button').trigger('click')
    expect(view.emitted('retry')).toEqual([[]])
  })
})
