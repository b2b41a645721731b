import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import AUTH_ME from '../../tests/wire/auth_me.json'
import NOT_FOUND from '../../tests/wire/not_found.json'
import CLAIMED from '../../tests/wire/riven_claim.json'
import LISTING_GONE from '../../tests/wire/riven_listing_not_found.json'
import ONE from '../../tests/wire/riven_listing_one.json'
import TAKEN from '../../tests/wire/riven_listing_taken.json'
import BOARD from '../../tests/wire/riven_listings.json'
import MINE from '../../tests/wire/riven_my_listings.json'
import { useAuthStore } from '../account/auth'
import { estimateRivenPrice } from '../riven/riven_price'
import { loadRivenMeta, loadRivenWeapons } from '../riven/riven_weapons'
import { fakeService, reply, type FakeService, type ServiceAnswer } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import RivenBoard from './RivenBoard.vue'
import type { BoardMode } from './riven_board'
import type { RivenListing } from './riven_estimate'
import { testListing } from './riven_test_listing'

const ME = String(AUTH_ME.user.id)
const ID = '0f0e0d0c-0b0a-4000-8000-00000000000a'
let service: FakeService
let view: VueWrapper
let router: Router

beforeAll(() => Promise.all([loadRivenWeapons(), loadRivenMeta()]), 60_000)
beforeEach(() => {
  setActivePinia(createPinia())
  resetToast()
})
afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.restoreAllMocks()
  vi.unstubAllGlobals()
})

type Board = InstanceType<typeof RivenBoard>

async function showBoard(
  routes: Record<string, ServiceAnswer>,
  props: { mode?: BoardMode; preset?: RivenListing[] } = {},
  signedIn = true,
) {
  service = fakeService(routes)
  vi.stubGlobal('fetch', service.fetch)
  if (signedIn) useAuthStore().user = { ...AUTH_ME.user }
  router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/trade', component: { template: '<i />' } },
      { path: '/login', name: 'login', component: { template: '<i />' } },
      { path: '/user/:ident', component: { template: '<i />' } },
    ],
  })
  await router.push('/trade')
  view = mount(RivenBoard, { props, global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
}

const cards = () => [...document.body.querySelectorAll<HTMLElement>('[data-listing]')]
const cardIds = () => cards().map((card) => card.dataset.listing)
const dialog = () => document.body.querySelector<HTMLElement>('[data-test=riven-detail]')
const dialogText = () => document.body.querySelector('[role=dialog]')?.textContent ?? ''
const estimate = () => document.body.querySelector('[data-test=riven-detail-estimate]')?.textContent?.trim()
const toast = () => useToastState().text
function button(text: string | RegExp): HTMLButtonElement {
  const found = [...document.body.querySelectorAll('button')].find((entry) =>
    typeof text === 'string' ? entry.textContent?.trim() === text : text.test(entry.textContent ?? ''),
  )
  if (!found) throw new Error(`no button ${text}`)
  return found
}
async function click(element: HTMLElement) {
  element.click()
  await flushPromises()
}
async function openCard(id: string) {
  await click(cards().find((card) => card.dataset.listing === id)!)
}

describe('the public board', () => {
  it("reads the service's board answer", async () => {
    await showBoard({ 'GET /api/riven/listings': reply(BOARD) })
    expect(cardIds()).toEqual(BOARD.items.map((listing) => listing.id))
  })

  it('asks for the active listings and leaves done and withdrawn ones off the board', async () => {
    await showBoard({
      'GET /api/riven/listings': reply({
        items: [
          testListing({ id: 'open' }),
          testListing({ id: 'done', status: 'done' }),
          testListing({ id: 'gone', status: 'cancelled' }),
          testListing({ id: 'closed', status: 'closed' }),
          testListing({ id: 'claimed', status: 'matched' }),
        ],
      }),
    })
    expect(service.sent()).toEqual(['GET /api/riven/listings?status=active'])
    expect(cardIds()).toEqual(['open', 'claimed'])
    expect(view.text()).toContain('紫卡市集')
    expect(view.text()).toMatch(/在挂单数\s*1\s*今日新增/)
  })

  it('shows a failure as an error toast and keeps the empty text', async () => {
    await showBoard({ 'GET /api/riven/listings': reply({ error: '服务暂停' }, 503) })
    expect(toast()).toBe('服务暂停')
    expect(view.text()).toContain('暂无紫卡挂单——紫卡区仅收一口价卖单')
  })

  it('writes a card with the grade, traits, polarity, rolls, price and seller', async () => {
    await showBoard({ 'GET /api/riven/listings': reply([testListing({ id: 'a', grade: 'S+', seller_presence: 'busy' })]) })
    const card = cards()[0]
    expect(card.getAttribute('aria-label')).toBe('迅发电浆炮 紫卡 150p')
    expect(card.textContent).toContain('+暴击几率 120.5%')
    expect(card.textContent).toContain('\u2212变焦 30%')
    expect(card.textContent).toContain('×3 循环')
    expect(card.querySelector('[title^=词条评级]')?.textContent?.replace(/\s/g, '')).toBe('S+极')
    expect(card.querySelector('[title^=极性]')?.getAttribute('title')).toBe('极性：纳拉蒙（naramon）')
    expect(card.querySelector('[title^=卖家当前]')?.getAttribute('title')).toBe('卖家当前忙碌')
    expect(card.querySelector('a')?.getAttribute('href')).toBe('/user/7')
    expect(card.querySelector('a')?.textContent).toBe('卖家甲')
    expect(button('认领紫卡').title).toBe('认领这张紫卡——点开后确认')
  })

  it.each([
    [{ seller_presence: 'offline' }, '离线'],
    [{ seller_presence: undefined }, '离线'],
    [{ seller_id: ME }, '我的挂单 · 点开管理'],
    [{ status: 'matched' }, '已被认领'],
    [{ status: 'claimed', seller_id: ME }, '已被认领 · 待交付'],
  ])('the foot of %j reads %s', async (fields, text) => {
    await showBoard({ 'GET /api/riven/listings': reply([testListing({ id: 'a', ...fields })]) })
    expect(cards()[0].querySelector('footer')?.textContent?.trim()).toBe(text)
  })

  it('filters by family through the picker: typed text, Enter, and no match', async () => {
    await showBoard({
      'GET /api/riven/listings': reply([
        testListing({ id: 'a1' }),
        testListing({ id: 'a2' }),
        testListing({ id: 'b', weaponSlug: 'ack_brunt', weaponFamily: 'Ack & Brunt' }),
      ]),
    })
    const picker = () => document.body.querySelector<HTMLElement>('[aria-label=按武器族筛选]')!
    expect(picker().textContent?.trim()).toBe('全部族（3）')
    await click(picker())
    const field = picker() as HTMLInputElement
    expect(field.placeholder).toBe('输入族名筛选…')
    field.value = 'zzz'
    field.dispatchEvent(new Event('input'))
    await flushPromises()
    expect(view.text()).toContain('无匹配武器族')
    field.value = 'BRUNT'
    field.dispatchEvent(new Event('input'))
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
    await flushPromises()
    expect(cardIds()).toEqual(['b'])
    expect(picker().textContent?.trim()).toBe('认知 & 冲击（1）')
  })
})

describe('the board in other modes', () => {
  it('shows my listings from my-listings with my own empty text', async () => {
    await showBoard({ 'GET /api/riven/my-listings': reply(MINE) }, { mode: 'mine' })
    expect(service.sent()).toEqual(['GET /api/riven/my-listings'])
    // The service's answer holds one done listing, which leaves the board.
    expect(MINE.items.map((listing) => listing.status)).toEqual(['done'])
    expect(view.text()).toContain('你还没有紫卡挂单——去紫卡分析页点「一键上架集市」')
    expect(view.text()).not.toContain('紫卡市集')
  })

  it('shows the preset listings of a profile and takes a new preset in their place', async () => {
    await showBoard({}, { mode: 'profile', preset: [testListing({ id: 'p1' }), testListing({ id: 'p2', status: 'done' })] })
    expect(service.sent()).toEqual([])
    expect(cardIds()).toEqual(['p1'])
    await view.setProps({ preset: [] })
    expect(view.text()).toContain('该玩家暂无紫卡挂单')
  })
})

describe('opening a listing by id', () => {
  it.each([
    ["the service's answer to an unknown id", reply(LISTING_GONE, 404)],
    ['a 404 of any wording', reply(NOT_FOUND, 404)],
    ['no listing', reply({ listing: null })],
    ['an empty list', reply([])],
  ])('says the listing is gone on %s', async (_, answer) => {
    await showBoard({ 'GET /api/riven/listings': reply([]), [`GET /api/riven/listings/${ID}`]: answer })
    await (view.vm as unknown as Board).openListing(ID)
    await flushPromises()
    expect(toast()).toBe('挂单不存在或已完结')
    expect(dialog()).toBeNull()
  })

  it('shows another failure with its own message', async () => {
    await showBoard({ 'GET /api/riven/listings': reply([]), [`GET /api/riven/listings/${ID}`]: reply({ error: '服务繁忙' }, 500) })
    await (view.vm as unknown as Board).openListing(ID)
    await flushPromises()
    expect(toast()).toBe('服务繁忙')
  })

  it("opens the service's answer and estimates it from the family, as it carries no band", async () => {
    const id = ONE.listing.id
    await showBoard({
      'GET /api/riven/listings?status=active': reply([]),
      'GET /api/riven/listings': reply([]),
      [`GET /api/riven/listings/${id}`]: reply(ONE),
    })
    await (view.vm as unknown as Board).openListing(id)
    await flushPromises()
    expect(dialogText()).toContain('迅发电浆炮 紫卡')
    expect(dialogText()).toContain('+病毒伤害 80% 拼接')
    expect(service.sent()).toContain('GET /api/riven/listings?family=Acceltra&status=open')
  })

  it.each([
    ['{listing}', { listing: testListing({ id: ID, est_low: 120, est_high: 180 }) }],
    ['a list', { rows: [testListing({ id: ID, est_low: 120, est_high: 180 })] }],
  ])('opens the detail of %s with its stored band, asking no estimate', async (_, answer) => {
    await showBoard({ 'GET /api/riven/listings': reply([]), [`GET /api/riven/listings/${ID}`]: reply(answer) })
    await (view.vm as unknown as Board).openListing(ID)
    await flushPromises()
    expect(dialogText()).toContain('迅发电浆炮 紫卡')
    expect(estimate()).toBe('120 ~ 180p')
    expect(service.sent().filter((sent) => sent.includes('family='))).toEqual([])
  })
})

describe('the detail dialog', () => {
  it('estimates a listing without a band from the family, leaving the listing itself out', async () => {
    const own = testListing({ id: ID, price: 9000, grade: null })
    const other = testListing({ id: 'other', price: 100, traits: [{ tag: 'WeaponZoomFovMod', zh: '变焦', value: 30, neg: false }] })
    await showBoard({
      'GET /api/riven/listings?status=active': reply([own]),
      'GET /api/riven/listings': reply([own, other]),
    })
    await openCard(ID)
    const alone = await estimateRivenPrice({ weaponSlug: 'acceltra', weaponFamily: 'Acceltra', traits: own.traits, listingId: ID })
    expect(alone.low).not.toBeNull()
    expect(estimate()).toBe(`${alone.low} ~ ${alone.high}p`)
    expect(dialogText()).toContain('R8 / 8')
    expect(dialogText()).toContain('认领后请复制口令在游戏内私聊对方完成交割')
  })

  it('sends a guest to sign in, back to the market', async () => {
    await showBoard({ 'GET /api/riven/listings': reply([testListing({ id: ID, est_low: 1, est_high: 2 })]) }, {}, false)
    await openCard(ID)
    await click(button('认领这张卡（150p）'))
    expect(toast()).toBe('登录后才能认领紫卡')
    expect(router.currentRoute.value.fullPath).toBe('/login?next=/trade')
    expect(service.callsTo('POST', `/api/riven/listings/${ID}/claim`)).toEqual([])
  })

  it('cannot claim from an offline seller', async () => {
    await showBoard({ 'GET /api/riven/listings': reply([testListing({ id: ID, seller_presence: 'offline', est_low: 1, est_high: 2 })]) })
    await openCard(ID)
    expect(button('认领这张卡（150p）').disabled).toBe(true)
  })

  it('claims, then offers the whisper and the release, and tells the board', async () => {
    // Signed in as the service's claimer (bea, id 2) of sam's listing.
    const open = { ...ONE.listing, seller_presence: 'online' }
    await showBoard({
      'GET /api/riven/listings?status=active': reply([open]),
      'GET /api/riven/listings': reply([]),
      [`POST /api/riven/listings/${open.id}/claim`]: reply(CLAIMED),
    })
    useAuthStore().user = { ...AUTH_ME.user, id: CLAIMED.listing.claimer_id, name: CLAIMED.listing.claimer_name }
    await openCard(open.id)
    await click(button('认领这张卡（150p）'))
    expect(toast()).toBe('已认领「迅发电浆炮 紫卡」——复制口令私聊 sam 完成交易')
    expect(view.emitted('changed')).toHaveLength(1)
    expect(service.callsTo('GET', '/api/riven/listings')).toHaveLength(3)
    expect(dialogText()).toContain('已被认领')
    expect(dialogText()).toContain('认领人bea')
    expect(dialogText()).toContain('前·超时自动成交')
    const written = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue(undefined)
    await click(button('复制私聊口令'))
    expect(written.mock.calls[0][0]).toMatch(/^\/w sam 你好！集市紫卡区：我认领了你的紫卡挂单：「Acceltra 紫卡」/)
    expect(toast()).toBe('口令已复制——私聊 sam')
    expect(button('放弃认领')).toBeTruthy()
  })

  it('shows a refused claim inside the dialog, which stays open', async () => {
    await showBoard({
      'GET /api/riven/listings': reply([testListing({ id: ID, est_low: 1, est_high: 2 })]),
      [`POST /api/riven/listings/${ID}/claim`]: reply(TAKEN, 409),
    })
    await openCard(ID)
    await click(button('认领这张卡（150p）'))
    expect(document.body.querySelector('[role=alert]')?.textContent).toBe(TAKEN.error)
    expect(dialog()).not.toBeNull()
    expect(view.emitted('changed')).toBeUndefined()
  })

  it.each([
    ['the seller withdraws an open listing', { seller_id: ME }, '撤销挂单', '再点一次确认撤单', 'cancel', '挂单已撤销'],
    [
      'the seller hands back a claim',
      { seller_id: ME, status: 'matched', claimer_id: '9', claimer_name: '买家乙' },
      '退回认领',
      '再点一次确认解除',
      'release',
      '认领已解除',
    ],
    ['the claimer gives up a claim', { status: 'claimed', claimer_id: ME }, '放弃认领', '再点一次确认解除', 'release', '认领已解除'],
  ])('%s with two clicks, then the dialog closes', async (_, fields, idle, armedText, path, done) => {
    await showBoard({
      'GET /api/riven/listings': reply([testListing({ id: ID, est_low: 1, est_high: 2, ...fields })]),
      [`POST /api/riven/listings/${ID}/${path}`]: reply({ ok: true }),
    })
    await openCard(ID)
    await click(button(idle))
    expect(service.callsTo('POST', `/api/riven/listings/${ID}/${path}`)).toEqual([])
    await click(button(armedText))
    expect(service.callsTo('POST', `/api/riven/listings/${ID}/${path}`)).toHaveLength(1)
    expect(toast()).toBe(done)
    expect(dialog()).toBeNull()
    expect(view.emitted('changed')).toHaveLength(1)
  })

  it('lets the seller confirm delivery of a claimed listing', async () => {
    const until = '2026-12-18T12:00:00.000Z'
    await showBoard({
      'GET /api/riven/listings': reply([
        testListing({ id: ID, est_low: 1, est_high: 2, seller_id: ME, status: 'matched', claimer_name: '买家乙', matched_until: until }),
      ]),
      [`POST /api/riven/listings/${ID}/done`]: reply({ ok: true }),
    })
    await openCard(ID)
    expect(dialogText()).toContain('前·超时自动成交')
    const written = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue(undefined)
    await click(button('复制私聊口令'))
    expect(written.mock.calls[0][0]).toMatch(/^\/w 买家乙 你好！集市紫卡区：你认领了我的紫卡挂单/)
    expect(toast()).toBe('口令已复制——私聊 买家乙')
    await click(button('确认交付'))
    expect(toast()).toBe('已确认交付——紫卡交易完成')
    expect(dialog()).toBeNull()
  })

  it('shows a stranger no actions on a claimed listing', async () => {
    await showBoard({
      'GET /api/riven/listings': reply([testListing({ id: ID, est_low: 1, est_high: 2, status: 'matched', claimer_id: '9' })]),
    })
    await openCard(ID)
    expect(() => button(/认领|口令|交付|撤销|退回|放弃/)).toThrow()
  })
})
