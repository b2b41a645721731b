import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { afterToggle, collectionProgress, collectionTotal, lockedOf, titleNumber, type OwnTitle, type Title } from './titles'
import UserNameplate from './UserNameplate.vue'

const title = (id: number): Title => ({ id, displayName: `T${id}`, color: '#abc' })
const own = (id: number, equipped = false): OwnTitle => ({ ...title(id), equipped })
const catalogueOf = (count: number) => Array.from({ length: count }, (_, i) => title(i + 1))
const worn = (list: OwnTitle[]) => list.filter((t) => t.equipped).map((t) => t.id)

describe('wearing and taking off', () => {
  it.each([
    { case: 'wearing B while A is worn leaves only B', before: [own(1, true), own(2)], click: 2, after: [2] },
    { case: 'clicking the worn one takes it off', before: [own(1), own(2, true)], click: 2, after: [] },
    { case: 'wearing one with none worn', before: [own(1), own(2)], click: 1, after: [1] },
  ])('$case', ({ before, click, after }) => {
    expect(worn(afterToggle(before, click))).toEqual(after)
  })
})

describe('collection progress', () => {
  it.each([
    { case: '3 of 7', own: [own(1), own(2), own(3)], catalogue: catalogueOf(7), total: 7, progress: 43 },
    { case: 'empty catalogue, 2 own', own: [own(1), own(2)], catalogue: [], total: 2, progress: 100 },
    { case: 'nothing at all', own: [], catalogue: [], total: 0, progress: 0 },
    { case: 'own titles the catalogue no longer lists', own: [own(1), own(8), own(9)], catalogue: catalogueOf(2), total: 2, progress: 100 },
  ])('$case', ({ own, catalogue, total, progress }) => {
    expect([collectionTotal(own, catalogue), collectionProgress(own, catalogue)]).toEqual([total, progress])
  })

  it('locked titles are the catalogue ones not owned', () => {
    expect(lockedOf([own(2)], catalogueOf(3)).map((t) => t.id)).toEqual([1, 3])
  })
})

it.each([
  [5, '#05'],
  [123, '#123'],
])('title %i is numbered %s', (id, text) => {
  expect(titleNumber(id)).toBe(text)
})

describe('UserNameplate', () => {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<p />' } }] })
  const plate = (props: InstanceType<typeof UserNameplate>['$props']) => mount(UserNameplate, { props, global: { plugins: [router] } })

  it.each([
    {
      case: 'with a coloured title',
      title: { displayName: '老司机', color: '#ff0000' },
      text: 'Ann「老司机」',
      tip: 'Ann · 「老司机」',
      color: '#ff0000',
    },
    {
      case: 'with a title without colour',
      title: { displayName: '老司机' },
      text: 'Ann「老司机」',
      tip: 'Ann · 「老司机」',
      color: '#888888',
    },
    { case: 'without a title', title: null, text: 'Ann', tip: 'Ann', color: undefined },
  ])('$case', ({ title, text, tip, color }) => {
    const view = plate({ name: 'Ann', title })
    expect(view.text()).toBe(text)
    expect(view.attributes('title')).toBe(tip)
    expect(view.find('b').text()).toBe('Ann')
    const shown = view.find('[data-test=nameplate-title]')
    expect(shown.exists() ? (shown.element as HTMLElement).style.color : undefined).toBe(color)
  })

  it('is a link only when given a route', () => {
    expect(plate({ name: 'Ann', to: '/user/7' }).find('a').attributes('href')).toBe('/user/7')
    expect(plate({ name: 'Ann' }).find('a').exists()).toBe(false)
  })
})
