import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import { fakeService, reply, type FakeService } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import { cardBoxes } from './ocr_test_support'
import { RIVEN_DRAFT_KEY } from './riven_draft'
import { loadRivenMeta, loadRivenWeapons } from './riven_weapons'
import RivenPage from './RivenPage.vue'

// Acceltra's full-rank values on a card of two positives and a negative, and half of them.
const FULL_CARD = ['迅发电浆炮 Critatox', '+72.4% 多重射击', '+96.5% 暴击伤害', '-19.3% 变焦']
const HALF_CARD = ['迅发电浆炮 Critatox', '+36.2% 多重射击', '+48.3% 暴击伤害', '-9.7% 变焦']

let service: FakeService
let view: VueWrapper
let router: Router

beforeAll(() => Promise.all([loadRivenWeapons(), loadRivenMeta()]), 60_000)

beforeEach(() => {
  setActivePinia(createPinia())
  sessionStorage.clear()
  resetToast()
})

afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

async function openPage(texts: readonly string[] = FULL_CARD) {
  service = fakeService({
    'POST /api/riven/ocr': reply({ lines: cardBoxes(texts) }),
    'GET /api/riven/listings': reply([]),
  })
  vi.stubGlobal('fetch', service.fetch)
  router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/riven', component: RivenPage },
      { path: '/login', name: 'login', component: { template: '<p>login</p>' } },
    ],
  })
  await router.push('/riven')
  view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
}

const image = (name = 'card.png') => new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], name, { type: 'image/png' })

function windowEvent(type: string, fields: Record<string, unknown>): Event {
  const event = new Event(type, { cancelable: true })
  for (const [key, value] of Object.entries(fields)) Object.defineProperty(event, key, { value })
  window.dispatchEvent(event)
  return event
}

const paste = (files: File[]) => windowEvent('paste', { clipboardData: { files } })
const drop = (files: File[]) => windowEvent('drop', { dataTransfer: { files, types: ['Files'] } })
const lineValues = () =>
  view
    .findAll('[data-test=riven-line]')
    .map((line) => [
      (line.find('[data-test=riven-line-stat]').element as HTMLInputElement).value,
      (line.find('[data-test=riven-line-value]').element as HTMLInputElement).value,
      line.find('[data-test=riven-line-sign]').text(),
    ])
const status = () => view.find('[data-test=riven-ocr-status]').text()

describe('recognition', () => {
  it('fills the weapon and lines from a pasted image and shows a grade', async () => {
    await openPage()
    expect(paste([image()]).defaultPrevented).toBe(true)
    await flushPromises()
    expect(service.callsTo('POST', '/api/riven/ocr')).toHaveLength(1)
    expect(view.find('[data-test=riven-weapon-name]').text()).toBe('迅发电浆炮')
    expect(lineValues()).toEqual([
      ['多重射击', '72.4', '+'],
      ['暴击伤害', '96.5', '+'],
      ['变焦', '19.3', '−'],
    ])
    expect(status()).toBe('识别到 3 条词条·迅发电浆炮——请核对数值')
    expect(view.find('[data-test=riven-grade]').text()).toMatch(/^(S\+|S|A|B|C|D)$/)
    expect(view.find('[data-test=riven-matrix]').text()).toContain('FAMILY MATRIX')
    expect(view.find('[data-test=riven-meta]').text()).toContain('MS CC CD/DMG/TOX/ELEC | ZOOM/IMP/PUNC')
  })

  it('warns of a card at half its full-rank values as R4, in the status and a toast', async () => {
    await openPage(HALF_CARD)
    paste([image()])
    await flushPromises()
    expect(status()).toBe('识别到 3 条词条·迅发电浆炮·疑似 R4（数值约满级 56%）——请上传满级截图，当前评级仅供参考——请核对数值')
    expect(useToastState()).toMatchObject({ kind: 'error', text: '这张卡疑似未满级（约 R4）——请在游戏里升到满级后重新截图分析' })
  })

  it('recognises the image of a mixed drop and says only the first is read', async () => {
    await openPage()
    drop([new File(['x'], 'notes.txt', { type: 'text/plain' }), image()])
    expect(useToastState()).toMatchObject({ kind: 'info', text: '检测到多个文件，仅识别第一张' })
    await flushPromises()
    const [call] = service.callsTo('POST', '/api/riven/ocr')
    expect((call.body as File).name).toBe('card.png')
  })

  it('refuses a drop without an image and a paste without one reads nothing', async () => {
    await openPage()
    drop([new File(['x'], 'notes.txt', { type: 'text/plain' })])
    expect(useToastState()).toMatchObject({ kind: 'error', text: '仅支持图片文件' })
    expect(paste([]).defaultPrevented).toBe(false)
    await flushPromises()
    expect(service.callsTo('POST', '/api/riven/ocr')).toHaveLength(0)
  })

  it('reads one image at a time', async () => {
    await openPage()
    paste([image()])
    paste([image()])
    await flushPromises()
    expect(service.callsTo('POST', '/api/riven/ocr')).toHaveLength(1)
  })

  it('shows the failure of the service as a toast and keeps the lines', async () => {
    await openPage()
    service.routes['POST /api/riven/ocr'] = reply(null, 502)
    paste([image()])
    await flushPromises()
    expect(useToastState()).toMatchObject({ kind: 'error', text: 'OCR 服务不可用——请确认站点已启动（OCR 随站点自动拉起）' })
    expect(lineValues()).toEqual([
      ['', '', '+'],
      ['', '', '+'],
    ])
  })

  it('shows the overlay while files are dragged over the window', async () => {
    await openPage()
    windowEvent('dragenter', { dataTransfer: { types: ['Files'] } })
    await flushPromises()
    expect(view.text()).toContain('松开以上传紫卡截图')
    windowEvent('dragleave', { dataTransfer: { types: ['Files'] } })
    await flushPromises()
    expect(view.text()).not.toContain('松开以上传紫卡截图')
  })
})

describe('the weapon and its variants', () => {
  it('rescales the values to a variant and says by how much', async () => {
    await openPage()
    paste([image()])
    await flushPromises()
    const prime = view.findAll('[data-test=riven-variant]').find((button) => button.text().startsWith('迅发电浆炮 Prime'))!
    await prime.trigger('click')
    expect(view.find('[data-test=riven-weapon-name]').text()).toBe('迅发电浆炮 Prime')
    expect(lineValues().map(([, value]) => value)).toEqual(['61.3', '81.7', '16.3'])
    expect(useToastState()).toMatchObject({ kind: 'info', text: '数值已按 迅发电浆炮 Prime 倾向换算（×0.846）' })
  })

  it('searches weapons by family and picks the first option with Enter', async () => {
    await openPage()
    const field = view.find('[data-test=riven-weapon-search]')
    await field.setValue('boltor')
    expect(view.findAll('[data-test=riven-weapon-option]')[0].text()).toContain('Boltor')
    await field.trigger('keydown', { key: 'Enter' })
    expect(view.find('[data-test=riven-weapon-name]').text()).toBe('螺钉步枪')
    // A family without an entry in the meta table shows no meta box.
    expect(view.find('[data-test=riven-meta]').exists()).toBe(false)
  })
})

describe('editing lines', () => {
  async function pickWeapon(name: string) {
    const field = view.find('[data-test=riven-weapon-search]')
    await field.setValue(name)
    await field.trigger('keydown', { key: 'Enter' })
  }

  it('picks a stat by typing and Enter, and a typed text on leaving the field', async () => {
    await openPage()
    await pickWeapon('boltor')
    const [first, second] = view.findAll('[data-test=riven-line-stat]')
    await first.trigger('focus')
    await first.setValue('multishot')
    expect(document.body.querySelectorAll('[data-test=riven-stat-option]')[0].textContent).toContain('多重射击')
    await first.trigger('keydown', { key: 'Enter' })
    await second.trigger('focus')
    await second.setValue('暴击伤')
    await second.trigger('blur')
    await new Promise((done) => setTimeout(done, 200))
    expect(lineValues().map(([stat]) => stat)).toEqual(['多重射击', '暴击伤害'])
  })

  it('adds a negative fourth line beside three positives and refuses to make it positive', async () => {
    await openPage()
    const add = view.find('[data-test=riven-add-line]')
    await add.trigger('click')
    expect(add.text()).toBe('+ 添加词条（3/4）')
    await add.trigger('click')
    expect(lineValues().map(([, , sign]) => sign)).toEqual(['+', '+', '+', '−'])
    expect(add.attributes('disabled')).toBeDefined()
    await view.findAll('[data-test=riven-line-sign]')[3].trigger('click')
    expect(useToastState()).toMatchObject({ kind: 'error', text: '紫卡最多 3 条正词条' })
    expect(lineValues().map(([, , sign]) => sign)).toEqual(['+', '+', '+', '−'])
  })

  it('opens the splice tip of a hint, and closes it on the same hint or Escape', async () => {
    await openPage(['迅发电浆炮 Critatox', '+72.4% 多重射击', '+90.1% 暴击几率', '-19.3% 变焦'])
    paste([image()])
    await flushPromises()
    const hint = view.findAll('[data-test=splice-hint]').find((button) => button.text().includes('弱点暴击几率'))!
    await hint.trigger('click')
    const tip = () => document.body.querySelector('[data-test=splice-tip]')
    expect(tip()!.textContent).toContain('随机负词条（原料含负）')
    await hint.trigger('click')
    expect(tip()).toBeNull()
    await hint.trigger('click')
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    await flushPromises()
    expect(tip()).toBeNull()
  })
})

describe('the draft across a hot-fix reload', () => {
  it('is saved before the reload and taken up by the next page', async () => {
    await openPage()
    paste([image()])
    await flushPromises()
    window.dispatchEvent(new Event('app:pre-reload'))
    expect(JSON.parse(sessionStorage.getItem(RIVEN_DRAFT_KEY)!).slug).toBe('acceltra')
    view.unmount()
    await openPage()
    expect(view.find('[data-test=riven-weapon-name]').text()).toBe('迅发电浆炮')
    expect(lineValues()).toEqual([
      ['多重射击', '72.4', '+'],
      ['暴击伤害', '96.5', '+'],
      ['变焦', '19.3', '−'],
    ])
    expect(sessionStorage.getItem(RIVEN_DRAFT_KEY)).toBeNull()
  })
})

describe('listing', () => {
  it('sends a guest to the sign-in page and back', async () => {
    await openPage()
    const list = view.find('[data-test=riven-list]')
    expect(list.attributes('disabled')).toBeDefined()
    paste([image()])
    await flushPromises()
    await list.trigger('click')
    await flushPromises()
    expect(useToastState().text).toBe('登录后才能上架紫卡')
    expect(router.currentRoute.value.fullPath).toBe('/login?next=/riven')
  })
})
