import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import type { OwnTitle, Title } from './titles'
import TitlesPage from './TitlesPage.vue'

const VETERAN: Title = { id: 5, displayName: '老司机', color: '#ff8800' }
const LUCKY: Title = { id: 123, displayName: '欧皇', color: '#33aaff' }
const HIDDEN: Title = { id: 7, displayName: '收藏家', color: '#00ff88' }
const own = (title: Title, equipped = false): OwnTitle => ({ ...title, equipped })

async function openPage(mine: OwnTitle[], answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /api/user/titles': reply({ titles: mine }),
    'GET /api/titles': reply({ titles: [VETERAN, LUCKY, HIDDEN] }),
    'PUT /api/user/titles': reply({ ok: true }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  const view = mount(TitlesPage, { global: { stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body })
  await flushPromises()
  const tile = (name: string) => view.findAll('[data-test=own-tile]').find((t) => t.text().includes(name))!
  const worn = () =>
    view
      .findAll('[data-test=own-tile]')
      .filter((t) => t.text().includes('佩戴中'))
      .map((t) => t.text())
  return { service, view, tile, worn }
}

enableAutoUnmount(afterEach)
beforeEach(() => {
  setActivePinia(createPinia())
  resetToast()
})
afterEach(() => vi.unstubAllGlobals())

describe('the title centre', () => {
  it('shows the figures, numbered tiles and the locked catalogue', async () => {
    const { view } = await openPage([own(VETERAN, true), own(LUCKY)])
    expect(view.get('[data-test=own-count]').text()).toBe('2')
    expect(view.get('[data-test=total]').text()).toBe('3')
    expect(view.get('[data-test=progress]').text()).toBe('67%')
    expect(view.findAll('[data-test=own-tile]').map((t) => t.text().slice(0, 4))).toEqual(['#05佩', '#123'])
    expect(view.findAll('[data-test=locked-tile]').map((t) => t.text())).toEqual([expect.stringContaining('「收藏家」')])
    expect(view.get('[data-test=pedestal]').text()).toContain('「老司机」')
  })

  it('wears one title alone, then takes it off, telling the service each time', async () => {
    const { service, tile, worn, view } = await openPage([own(VETERAN, true), own(LUCKY)])
    await tile('欧皇').trigger('click')
    await flushPromises()
    expect(worn()).toEqual([expect.stringContaining('欧皇')])
    expect(useToastState()).toMatchObject({ text: '已佩戴「欧皇」', kind: 'success' })
    await tile('欧皇').trigger('click')
    await flushPromises()
    expect(worn()).toEqual([])
    expect(useToastState().text).toBe('已卸下「欧皇」')
    expect(view.get('[data-test=pedestal]').text()).toContain('未激活任何荣誉称号')
    expect(service.callsTo('PUT', '/api/user/titles').map((c) => c.body)).toEqual([
      { titleId: 123, equipped: true },
      { titleId: 123, equipped: false },
    ])
  })

  it('keeps what it shows when the service refuses', async () => {
    const { tile, worn } = await openPage([own(VETERAN, true), own(LUCKY)], {
      'PUT /api/user/titles': reply({ code: 'TITLE_NOT_OWNED', error: '你尚未获得这个称号' }, 403),
    })
    await tile('欧皇').trigger('click')
    await flushPromises()
    expect(worn()).toEqual([expect.stringContaining('老司机')])
    expect(useToastState()).toMatchObject({ text: '你尚未获得这个称号', kind: 'error' })
  })

  it('previews a hovered title on the sample plates and returns to the worn one', async () => {
    const { view, tile } = await openPage([own(VETERAN, true), own(LUCKY)])
    const preview = () => view.get('[data-test=preview]')
    expect(preview().text()).toContain('跟随当前佩戴 · 悬停称号可试穿')
    await tile('欧皇').trigger('mouseenter')
    expect(preview().text()).toContain('试穿「欧皇」')
    expect(
      preview()
        .findAll('[data-test=nameplate-title]')
        .map((t) => t.text()),
    ).toEqual(['「欧皇」', '「欧皇」', '「欧皇」'])
    await view.get('[data-test=locked-tile]').trigger('mouseenter')
    expect(preview().text()).toContain('试穿「收藏家」')
    await view.get('[data-test=locked-tile]').trigger('mouseleave')
    expect(
      preview()
        .findAll('[data-test=nameplate-title]')
        .map((t) => t.text()),
    ).toEqual(['「老司机」', '「老司机」', '「老司机」'])
  })

  it('says so when the user owns no title, and keeps the lists when loading fails', async () => {
    const empty = await openPage([])
    expect(empty.view.get('[data-test=no-titles]').text()).toContain('尚未获得个人称号')
    expect(empty.view.get('[data-test=progress]').text()).toBe('0%')
    const failed = await openPage([], { 'GET /api/titles': reply({ code: 'INTERNAL', error: '服务出错' }, 500) })
    expect(useToastState()).toMatchObject({ text: '服务出错', kind: 'error' })
    expect(failed.view.findAll('[data-test=locked-tile]')).toHaveLength(0)
  })
})
