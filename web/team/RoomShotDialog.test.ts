import { flushPromises } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { FakeAnswer } from '../shell/bridge/fake_page_api'
import { reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { member, openRoomPage, settle, stateOf, useRoomPageCases } from './room_test_support'
import type { Room, RoomMember } from './room_types'
import { boxAt } from './shot_test_support'
// Loaded once before any case, so that no case's time goes on its first transform.
import './TeamRoom.vue'

const ROOM = '/api/team/rooms/ABC123'
const OCR = 'POST /api/riven/ocr'
const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]).buffer

// The user is member 1, "u1"; a teammate "Nova_Pilot".
const SQUAD = [
  boxAt('u1_Tenno', 150, 80),
  boxAt('古纪 A1 遗物 优良', 150, 300),
  boxAt('Nova_Pilot', 650, 80),
  boxAt('中纪 B1 遗物', 650, 300),
]
const REWARDS = [boxAt('Forma 蓝图', 150, 200), boxAt('u1_Tenno', 150, 260), boxAt('布莱顿 Prime', 650, 200), boxAt('枪管', 650, 230)]

interface Setup {
  room?: Partial<Room>
  members?: RoomMember[]
  ocr?: ServiceAnswer
  snip?: FakeAnswer
  observing?: boolean
}

async function openShot({ room = {}, members, ocr = reply({ lines: SQUAD }), snip = { value: PNG }, observing = false }: Setup = {}) {
  const team = members ?? [member('1', { name: 'u1_Tenno' }), member('2', { name: 'Nova_Pilot' })]
  const state = stateOf(room, team, { observing })
  const page = await openRoomPage(
    '/team/ABC123',
    { [`GET ${ROOM}`]: reply(state), [OCR]: ocr, [`POST ${ROOM}/slot`]: reply(state) },
    { commands: { snip_region: snip } },
  )
  const dialog = () => document.querySelector('[data-test=shot-dialog]')
  const click = async (selector: string, index = 0) => {
    ;(document.querySelectorAll(selector)[index] as HTMLElement).click()
    await flushPromises()
    await settle()
  }
  const snipNow = async () => {
    await page.view.get('[data-test=room-shot]').trigger('click')
    await click('[data-test=shot-snip]')
  }
  opened = page.view
  const slots = () => page.requests('POST', `${ROOM}/slot`).map((call) => call.body)
  return { ...page, dialog, click, snipNow, slots }
}

// A result row's name, detail and button.
const rowText = (row: Element) => [...row.querySelectorAll('b, small, button')].map((part) => part.textContent?.trim()).join('|')

function pasteInto(target: EventTarget, items: { type: string; file?: File }[]): Event {
  const event = new Event('paste', { bubbles: true, cancelable: true })
  const list = items.map((item) => ({ type: item.type, getAsFile: () => item.file ?? null }))
  Object.defineProperty(event, 'clipboardData', { value: { items: list } })
  target.dispatchEvent(event)
  return event
}

// The page's paste listener lives as long as the page: each case's page goes with the case.
let opened: { unmount: () => void } | undefined
useRoomPageCases()
afterEach(() => {
  opened?.unmount()
  opened = undefined
  vi.doUnmock('../riven/riven_ocr')
})

describe('the screenshot dialog', () => {
  it('opens on its menu with the snip inside the shell', async () => {
    const shot = await openShot()
    await shot.view.get('[data-test=room-shot]').trigger('click')
    expect(shot.dialog()?.getAttribute('data-stage')).toBe('menu')
    expect(shot.dialog()?.textContent).toContain('识别「队伍配置」自动填核桃，或「奖励选择」辅助填获得')
    expect(shot.dialog()?.textContent).toContain('框选截图')
  })

  it.each([
    { case: 'a cancelled snip', snip: { value: new ArrayBuffer(0) }, ocr: reply({ lines: SQUAD }), toast: '已取消截图', kind: 'info' },
    {
      case: 'a refused snip',
      snip: { reject: '找不到显示器' },
      ocr: reply({ lines: SQUAD }),
      toast: '截屏失败：找不到显示器',
      kind: 'error',
    },
    { case: 'no text', snip: { value: PNG }, ocr: reply({ lines: [] }), toast: '没识别到文字，换一张更清晰的截图试试', kind: 'error' },
    {
      case: 'a recognition service that fails',
      snip: { value: PNG },
      ocr: reply({ error: '识别失败' }, 503),
      toast: '没识别到文字，换一张更清晰的截图试试',
      kind: 'error',
    },
  ])('$case: toast "$toast", back to the menu', async ({ snip, ocr, toast, kind }) => {
    const shot = await openShot({ snip, ocr })
    await shot.snipNow()
    expect(shot.toasts.text).toBe(toast)
    expect(shot.toasts.kind).toBe(kind)
    expect(shot.dialog()?.getAttribute('data-stage')).toBe('menu')
    expect(shot.slots()).toEqual([])
  })

  it('anything else going wrong while recognising says the service is unavailable', async () => {
    vi.doMock('../riven/riven_ocr', () => ({ ocrLines: () => Promise.reject(new Error('broken')) }))
    const shot = await openShot()
    await shot.snipNow()
    expect(shot.toasts.text).toBe('OCR 服务不可用——请确认站点已启动')
    expect(shot.dialog()?.getAttribute('data-stage')).toBe('menu')
  })

  it('a squad screen fills my relic, then the room refinement the screen word stands for', async () => {
    const shot = await openShot()
    await shot.snipNow()
    const sent = shot.requests('POST', '/api/riven/ocr')[0].body as Blob
    expect([sent.type, new Uint8Array(await sent.arrayBuffer())]).toEqual(['image/png', new Uint8Array(PNG)])
    const rows = [...document.querySelectorAll('[data-test=shot-loadout]')].map(rowText)
    expect(rows).toEqual(['u1_Tenno|古纪 A1 · 精制|这是我', 'Nova_Pilot|中纪 B1|这是我'])
    await shot.click('[data-test=shot-mine]')
    expect(shot.slots()).toEqual([{ relic: '古纪 A1' }, { refinement: '精制' }])
    expect(shot.toasts.text).toBe('已填入 古纪 A1 · 精制')
    expect(shot.dialog()).toBeNull()
  })

  it('a relic the table lacks is said and the result stays', async () => {
    const shot = await openShot({ ocr: reply({ lines: [boxAt('u1_Tenno', 150, 80), boxAt('先锋 Z9 遗物', 150, 300)] }) })
    await shot.snipNow()
    await shot.click('[data-test=shot-mine]')
    expect(shot.toasts.text).toBe('未在核桃库匹配到「先锋 Z9」')
    expect(shot.slots()).toEqual([])
    expect(shot.dialog()?.getAttribute('data-stage')).toBe('result')
  })

  it('a refused relic leaves the refinement unsent and the dialog open', async () => {
    const shot = await openShot()
    shot.service.routes[`POST ${ROOM}/slot`] = reply({ code: 'ROOM_ROUND_RUNNING', error: '本轮进行中，核桃已锁定' }, 409)
    await shot.snipNow()
    await shot.click('[data-test=shot-mine]')
    expect(shot.slots()).toEqual([{ relic: '古纪 A1' }])
    expect(shot.toasts.text).toBe('本轮进行中，核桃已锁定')
    expect(shot.dialog()?.getAttribute('data-stage')).toBe('result')
  })

  it.each([
    { running: true, sent: [{ dropName: '布莱顿 Prime 枪管' }], toast: '已填报获得：布莱顿 Prime 枪管' },
    { running: false, sent: [], toast: '' },
  ])('a reward screen reports the reward taken while a round runs ($running)', async ({ running, sent, toast }) => {
    const relics = [member('1', { name: 'u1_Tenno', relic: '古纪 A1' }), member('2', { name: 'Nova_Pilot', relic: '古纪 A1' })]
    const shot = await openShot({
      room: { roundState: running ? 'running' : 'idle', roundNumber: 1 },
      members: relics,
      ocr: reply({ lines: REWARDS }),
    })
    await shot.snipNow()
    const rows = [...document.querySelectorAll('[data-test=shot-reward]')].map(rowText)
    expect(rows).toEqual(['Forma 蓝图|u1_Tenno|我拿了', '布莱顿 Prime 枪管|归属未识别|我拿了'])
    expect(shot.dialog()?.textContent?.includes('本轮未开始，暂不能填报获得')).toBe(!running)
    await shot.click('[data-test=shot-took]', 1)
    expect(shot.slots()).toEqual(sent)
    expect(shot.toasts.text).toBe(toast)
  })

  it('an unknown screen shows the first six texts as text; "再来一张" goes back to the menu', async () => {
    const texts = ['<b>粗</b>', 'a', 'b', 'c', 'd', 'e', '第七行']
    const shot = await openShot({ ocr: reply({ lines: texts.map((text, i) => boxAt(text, 100 + i * 200)) }) })
    await shot.snipNow()
    const unknown = document.querySelector('[data-test=shot-unknown]')!
    expect(unknown.textContent?.trim()).toBe(
      '没认出这是哪种截图——请截游戏内的「队伍配置」或「奖励选择」整屏再试。低置信度原文：<b>粗</b> · a · b · c · d · e',
    )
    expect(unknown.querySelector('b')).toBeNull()
    await shot.click('[data-test=shot-again]')
    expect(shot.dialog()?.getAttribute('data-stage')).toBe('menu')
  })

  it.each([
    {
      case: 'an image',
      items: [{ type: 'text/plain' }, { type: 'image/png', file: new File([PNG], 'shot.png', { type: 'image/png' }) }],
      observing: false,
      recognised: 1,
    },
    { case: 'text only', items: [{ type: 'text/plain' }], observing: false, recognised: 0 },
    { case: 'an image while observing', items: [{ type: 'image/png', file: new File([PNG], 'shot.png') }], observing: true, recognised: 0 },
  ])('pasting $case anywhere in the page', async ({ items, observing, recognised }) => {
    const shot = await openShot({ observing })
    const event = pasteInto(document.querySelector('[data-test=room-pool]') ?? document.body, items)
    await flushPromises()
    await settle()
    expect(shot.requests('POST', '/api/riven/ocr')).toHaveLength(recognised)
    expect(event.defaultPrevented).toBe(recognised === 1)
    expect(shot.dialog()?.getAttribute('data-stage') ?? null).toBe(recognised ? 'result' : null)
  })
})
