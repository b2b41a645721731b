import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import PREFS from '../../../tests/wire/social_notification_prefs.json'
import { fakeService, reply, type ServiceAnswer } from '../bridge/fake_service'
import { resetToast, useToastState } from '../kit/toast'
import { DING, recordingAudio, TICK } from '../notify/recording_audio'
import SettingsDialog from './SettingsDialog.vue'

// The page keeps one audio context, so every test records into the same list.
const notes: number[] = []
const ALL_ON = { trade: true, friend: true, world: true, room: true, moderation: true, announce: true }

async function openDialog(answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({ 'GET /api/me/notification-prefs': reply({ ...PREFS, prefs: {} }), ...answers })
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<div />' } }] })
  const view = mount(SettingsDialog, { props: { open: true }, global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
  const tab = async (label: string) => {
    const button = [...document.querySelectorAll<HTMLButtonElement>('[role=tab]')].find((b) => b.textContent?.trim() === label)
    button?.click()
    await flushPromises()
  }
  const switchOf = (category: string) => document.querySelector<HTMLButtonElement>(`[data-category="${category}"] [role=switch]`)!
  return { service, view, tab, switchOf, toast: useToastState() }
}

const stored = (key: string): unknown => JSON.parse(localStorage.getItem(`wf-app:${key}`) ?? 'null')

enableAutoUnmount(afterEach)

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  notes.length = 0
  vi.stubGlobal('AudioContext', recordingAudio(notes))
})

afterEach(() => {
  resetToast()
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('notification preferences', () => {
  it('switching 交易 off sends the whole map with trade false', async () => {
    const { service, switchOf } = await openDialog({ 'PUT /api/me/notification-prefs': reply({ prefs: { ...ALL_ON, trade: false } }) })
    expect(switchOf('trade').getAttribute('aria-checked')).toBe('true')
    switchOf('trade').click()
    await flushPromises()
    expect(service.callsTo('PUT', '/api/me/notification-prefs').map((call) => call.body)).toEqual([{ prefs: { ...ALL_ON, trade: false } }])
    expect(switchOf('trade').getAttribute('aria-checked')).toBe('false')
  })

  it('a failed save keeps the switch on and says why', async () => {
    const { switchOf, toast } = await openDialog({ 'PUT /api/me/notification-prefs': reply({ code: 'X', error: '服务繁忙' }, 500) })
    switchOf('trade').click()
    await flushPromises()
    expect(switchOf('trade').getAttribute('aria-checked')).toBe('true')
    expect([toast.text, toast.kind]).toEqual(['服务繁忙', 'error'])
  })

  it('outside the shell the in-game switch is off limits', async () => {
    await openDialog()
    expect(document.body.textContent).toContain('（仅桌面 App）')
    const dnd = document.querySelector<HTMLButtonElement>('[aria-label="游戏中自动免打扰"]')!
    expect(dnd.disabled).toBe(true)
  })
})

describe('sounds', () => {
  it('with sounds off the tone selects are disabled but the default tone still plays', async () => {
    localStorage.setItem('wf-app:sound_on', 'false')
    const { tab } = await openDialog()
    await tab('提示声')
    const selects = [...document.querySelectorAll<HTMLSelectElement>('[data-test=sound-card] select')]
    expect(selects.length).toBeGreaterThan(1)
    expect(selects.every((select) => select.disabled)).toBe(true)
    document.querySelector<HTMLButtonElement>('[data-test=preview-default]')!.click()
    expect(notes).toEqual(DING)
  })

  it.each([
    ['tick', { friend_msg: 'tick' }],
    ['mute', { friend_msg: 'mute' }],
    ['', {}],
  ])('choosing %j for 好友私聊 stores %j', async (choice, map) => {
    localStorage.setItem('wf-app:sound_tones', JSON.stringify({ friend_msg: 'pulse' }))
    const { tab } = await openDialog()
    await tab('提示声')
    const select = document.querySelector<HTMLSelectElement>('[aria-label="好友私聊音色"]')!
    select.value = choice
    select.dispatchEvent(new Event('change'))
    await flushPromises()
    expect(stored('sound_tones')).toEqual(map)
  })

  it('a category preview plays its own tone', async () => {
    localStorage.setItem('wf-app:sound_tones', JSON.stringify({ trade: 'tick' }))
    const { tab } = await openDialog()
    await tab('提示声')
    document.querySelector<HTMLButtonElement>('[data-category=trade] button[title="试听该类别音色"]')!.click()
    expect(notes).toEqual(TICK)
  })

  it('"全部恢复默认" empties the map', async () => {
    localStorage.setItem('wf-app:sound_tones', JSON.stringify({ trade: 'tick' }))
    const { tab, toast } = await openDialog()
    await tab('提示声')
    ;[...document.querySelectorAll('button')].find((button) => button.textContent?.trim() === '全部恢复默认')!.click()
    await flushPromises()
    expect(stored('sound_tones')).toEqual({})
    expect([toast.text, toast.kind]).toEqual(['分类音色已全部恢复默认', 'info'])
  })
})

describe('the dialog', () => {
  it('opens again on the tab left last', async () => {
    const { view, tab } = await openDialog()
    await tab('通用')
    await view.setProps({ open: false })
    await view.setProps({ open: true })
    await flushPromises()
    expect(document.querySelector('[role=tab][aria-selected=true]')?.textContent?.trim()).toBe('通用')
    expect(document.querySelector('[data-test=desktop-card]')).not.toBeNull()
  })

  it('Escape closes it', async () => {
    const { view } = await openDialog()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    expect(view.emitted('close')).toHaveLength(1)
  })
})
