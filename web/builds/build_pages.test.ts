import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { fakeService, reply, type ServiceAnswer, type ServiceReply } from '../shell/bridge/fake_service'
import type { Build, BuildListItem, BuildObject } from './build_types'
import BuildEditor from './BuildEditor.vue'
import BuildsPage from './BuildsPage.vue'
import { catalogMod } from './catalog_fixture'

const excalibur: BuildObject = {
  unique_name: '/Lotus/Powersuits/Excalibur/Excalibur',
  category: 'warframe',
  name_en: 'Excalibur',
  name_zh: '圣剑',
  icon: '',
  polarities: { mod: ['vazarin', 'madurai'] },
  stats: { health: 300, shield: 300, armor: 225, power: 100, sprintSpeed: 1 },
  abilities: [],
}
const skana: BuildObject = {
  ...excalibur,
  unique_name: '/Lotus/Weapons/Tenno/Melee/LongSword/LongSword',
  category: 'melee',
  name_en: 'Skana',
  name_zh: '空刃',
  polarities: {},
}
const flow = catalogMod('Flow')
const build: Build = {
  code: 'ABCD2345',
  title: '日常圣剑',
  category: 'warframe',
  itemName: 'Excalibur',
  itemUnique: excalibur.unique_name,
  description: '',
  visibility: 'public',
  slots: [
    {
      key: 'mod0',
      polarity: 'naramon',
      item_unique: flow.unique_name,
      name_en: flow.name_en,
      name_zh: flow.name_zh,
      rank: 5,
      rank_max: 5,
      drain: 4,
      drain_eff: 5,
      mod_polarity: 'naramon',
    },
  ],
  abilities: {},
  objectAbilities: [],
  objectStats: excalibur.stats!,
  owner: { id: '1', name: 'Ash' },
  liked: false,
  likes: 0,
  views: 0,
  formaCount: 1,
  capacityUsed: 5,
  updatedAt: '2026-01-01T00:00:00.000Z',
}

const objectsByCategory = (call: { query: string }): ServiceReply =>
  reply(new URLSearchParams(call.query).get('category') === 'melee' ? [skana] : [excalibur])

async function open(path: string, answers: Record<string, ServiceAnswer>) {
  const service = fakeService({ 'GET /api/mods/objects': objectsByCategory, ...answers })
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/builds', name: 'builds', component: BuildsPage },
      { path: '/builds/new', name: 'build-new', component: BuildEditor },
      { path: '/builds/:code/edit', name: 'build-edit', component: BuildEditor },
      { path: '/build/:code', name: 'build-detail', component: { template: '<p>detail</p>' } },
    ],
  })
  await router.push(path)
  const view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } } },
  )
  await flushPromises()
  return { service, router, view }
}

enableAutoUnmount(afterEach)
beforeEach(() => setActivePinia(createPinia()))
afterEach(() => {
  vi.unstubAllGlobals()
  vi.useRealTimers()
})

describe('BuildEditor loading a build', () => {
  it('keeps the loaded object while the build loads, and a later category change clears it', async () => {
    let answer: (value: ServiceReply) => void = () => undefined
    const { view, service } = await open('/builds/ABCD2345/edit', {
      'GET /api/builds/ABCD2345': () => new Promise<ServiceReply>((resolve) => (answer = resolve)),
    })
    answer(reply({ ...build, category: 'warframe' }))
    await flushPromises()
    const objectField = view.get<HTMLInputElement>('[data-test=object-search]')
    expect(objectField.element.value).toBe('圣剑')
    expect(view.get('[data-test=cell-mod0]').text()).toContain(flow.name_zh)
    expect(view.get('[data-test=capacity-text]').text()).toBe('5 / 60')

    await view.get('[data-test=category]').setValue('melee')
    await flushPromises()
    expect(objectField.element.value).toBe('')
    expect(service.callsTo('GET', '/api/mods/objects').map((call) => call.query)).toEqual(['?category=warframe', '?category=melee'])
    expect(view.find('[data-test=cell-stance]').exists()).toBe(true)
  })

  it('never sends a crafted route code anywhere', async () => {
    const { view, service } = await open('/builds/..%2F..%2Fapi%2Fadmin%2Fsettings/edit', {})
    expect(view.get('[data-test=save-error]').text()).toBe('配置码无效')
    await view.get('[data-test=object-search]').trigger('focus')
    await view.get('[data-test="object-Excalibur"]').trigger('mousedown')
    await view.get('[data-test=title]').setValue('x')
    await view.get('[data-test=save]').trigger('click')
    await flushPromises()
    expect(view.get('[data-test=save-error]').text()).toBe('配置码无效')
    expect(service.sent().filter((sent) => !sent.startsWith('GET /api/mods/objects'))).toEqual([])
  })
})

describe('BuildsPage', () => {
  const item = (n: number): BuildListItem => ({
    code: `CODE${String(n).padStart(4, '0')}`,
    title: `配置 ${n}`,
    visibility: 'public',
    itemName: 'Excalibur',
    category: 'warframe',
    owner: { name: 'Ash' },
    likes: n === 1 ? 5 : 0,
    views: n === 2 ? 100 : 10,
    formaCount: 1,
  })

  it('pages 41 builds in three pages and marks hot builds', async () => {
    const { view, service } = await open('/builds', {
      'GET /api/builds': (call) => {
        const page = Number(new URLSearchParams(call.query).get('page'))
        return reply({ items: Array.from({ length: page === 3 ? 1 : 20 }, (_, i) => item((page - 1) * 20 + i + 1)), total: 41 })
      },
    })
    expect(view.findAll('[data-test=build-card]')).toHaveLength(20)
    expect(view.get('[data-test=page]').text()).toBe('1 / 3')
    expect(view.findAll('[data-test=hot]')).toHaveLength(2)
    const next = view.findAll('[data-test=pager] button').at(1)!
    await next.trigger('click')
    await flushPromises()
    await next.trigger('click')
    await flushPromises()
    expect(view.findAll('[data-test=build-card]')).toHaveLength(1)
    expect(view.get('[data-test=page]').text()).toBe('3 / 3')
    expect(service.callsTo('GET', '/api/builds').at(-1)!.query).toBe('?scope=mine&sort=new&page=3')
    await view.get('[data-test=sort]').setValue('hot')
    await flushPromises()
    expect(service.callsTo('GET', '/api/builds').at(-1)!.query).toBe('?scope=mine&sort=hot&page=1')
  })

  it('searches 250 ms after the last keystroke, and shows the failure with an empty list', async () => {
    vi.useFakeTimers()
    const { view, service } = await open('/builds', { 'GET /api/builds': reply({ code: 'X', error: '服务忙' }, 500) })
    expect(view.get('[role=alert]').text()).toBe('服务忙')
    await view.get('[data-test=search-title]').setValue('圣')
    await vi.advanceTimersByTimeAsync(200)
    await view.get('[data-test=search-title]').setValue('圣剑')
    await vi.advanceTimersByTimeAsync(249)
    expect(service.callsTo('GET', '/api/builds')).toHaveLength(1)
    await vi.advanceTimersByTimeAsync(1)
    await flushPromises()
    expect(service.callsTo('GET', '/api/builds').at(-1)!.query).toBe(`?scope=mine&q=${encodeURIComponent('圣剑')}&sort=new&page=1`)
    expect(view.findAll('[data-test=build-card]')).toHaveLength(0)
  })
})
