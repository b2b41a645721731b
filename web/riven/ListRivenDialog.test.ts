import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply, type FakeService, type ServiceAnswer, type ServiceReply } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import ListRivenDialog from './ListRivenDialog.vue'
import type { PageLine } from './page_lines'
import { statByTag } from './riven_stats'
import { loadRivenMeta, loadRivenWeapons, rivenWeapons } from './riven_weapons'

let service: FakeService
let view: VueWrapper

beforeAll(() => Promise.all([loadRivenWeapons(), loadRivenMeta()]), 60_000)
beforeEach(() => resetToast())
afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

const line = (tag: string | null, value: number | null, neg = false): PageLine => ({
  stat: tag ? statByTag(tag)! : null,
  value,
  neg,
  locked: false,
  q: '',
})
const SOUND = [line('WeaponFireIterationsMod', 72.4), line('WeaponCritDamageMod', 96.5), line('WeaponZoomFovMod', 19.3, true)]
const acceltra = () => rivenWeapons.find((weapon) => weapon.slug === 'acceltra')!

async function openDialog(lines: PageLine[], routes: Record<string, ServiceAnswer> = {}) {
  service = fakeService({ 'GET /api/riven/listings': reply([]), ...routes })
  vi.stubGlobal('fetch', service.fetch)
  view = mount(ListRivenDialog, { props: { open: true, weapon: acceltra(), lines, grade: 'A', score: 70 }, attachTo: document.body })
  await flushPromises()
}

const find = (test: string) => document.body.querySelector<HTMLElement>(`[data-test=${test}]`)
const error = () => find('list-riven-error')?.textContent ?? ''
const submitButton = () => find('list-riven-submit') as HTMLButtonElement
async function trySubmit() {
  find('list-riven')!.dispatchEvent(new Event('submit', { cancelable: true }))
  await flushPromises()
}
async function fill(test: string, value: string) {
  const field = find(test) as HTMLInputElement
  field.value = value
  field.dispatchEvent(new Event('input'))
  await flushPromises()
}

describe('the listing dialog', () => {
  it('shows the card and an estimate of the family', async () => {
    await openDialog(SOUND)
    const text = document.body.textContent ?? ''
    expect(text).toContain('RIVEN MOD')
    expect(text).toContain('+多重射击 72.4%')
    expect(text).toContain('\u2212变焦 19.3%')
    expect(text).toContain('2正1负')
    expect(text).toContain('综合 70 分')
    expect(service.sent()).toEqual(['GET /api/riven/listings?family=Acceltra&status=open'])
    expect(find('list-riven-estimate')!.textContent).toMatch(/\d+ ~ \d+p/)
  })

  it.each([
    [
      'too few positives',
      [line('WeaponFireIterationsMod', 72.4), line('WeaponZoomFovMod', 19.3, true)],
      '词条不完整——先在卡面选好武器与至少 2 条正词条',
    ],
    [
      'a value missing',
      [line('WeaponFireIterationsMod', 72.4), line('WeaponCritDamageMod', null)],
      '词条数值缺失——回卡面给每条词条补上数值后再上架',
    ],
    ['no polarity', SOUND, '请选择紫卡极性槽'],
  ])('refuses %s before anything else, with the submit button off', async (_, lines, message) => {
    await openDialog(lines)
    expect(submitButton().disabled).toBe(true)
    await trySubmit()
    expect(error()).toBe(message)
    expect(service.callsTo('POST', '/api/riven/listings')).toHaveLength(0)
  })

  it('asks for the polarity under its buttons, then the price, then lists', async () => {
    await openDialog(SOUND, { 'POST /api/riven/listings': reply({ id: 'x' }) })
    await trySubmit()
    expect(document.body.querySelector('.list-riven__polarity')!.textContent).toContain('请选择紫卡极性槽')
    find('list-riven-polarity-vazarin')!.click()
    await trySubmit()
    expect(error()).toBe('请填写一口价（白金）')
    await fill('list-riven-price', '149.6')
    await fill('list-riven-rolls', '3')
    expect(submitButton().disabled).toBe(false)
    submitButton().click()
    await flushPromises()
    expect(service.callsTo('POST', '/api/riven/listings').map((call) => call.body)).toEqual([
      {
        weaponSlug: 'acceltra',
        weaponFamily: 'Acceltra',
        traits: [
          { tag: 'WeaponFireIterationsMod', zh: '多重射击', value: 72.4, neg: false },
          { tag: 'WeaponCritDamageMod', zh: '暴击伤害', value: 96.5, neg: false },
          { tag: 'WeaponZoomFovMod', zh: '变焦', value: 19.3, neg: true },
        ],
        polarity: 'vazarin',
        rank: 8,
        maxRank: 8,
        rolls: 3,
        price: 150,
      },
    ])
    expect(useToastState()).toMatchObject({ kind: 'success', text: '紫卡已上架' })
    expect(view.emitted('listed')).toHaveLength(1)
    expect(view.emitted('close')).toHaveLength(1)
  })

  it('keeps a refusal of the service in the dialog, with its fields', async () => {
    const refused = reply({ code: 'RIVEN_LISTING_PRICE', error: '请填写一口价（白金）' }, 400)
    await openDialog(SOUND, { 'POST /api/riven/listings': refused })
    find('list-riven-polarity-madurai')!.click()
    await fill('list-riven-price', '80')
    submitButton().click()
    await flushPromises()
    expect(error()).toBe('请填写一口价（白金）')
    expect(view.emitted('close')).toBeUndefined()
    expect((find('list-riven-price') as HTMLInputElement).value).toBe('80')
  })

  it('keeps only the newest estimate when the lines change while one is asked', async () => {
    const answers: ((answer: ServiceReply) => void)[] = []
    await openDialog(SOUND, { 'GET /api/riven/listings': () => new Promise<ServiceReply>((done) => answers.push(done)) })
    expect(find('list-riven-estimate')!.textContent).toContain('估算中…')
    await view.setProps({ lines: [...SOUND.slice(0, 2), line('WeaponCritChanceMod', 80)] })
    await flushPromises()
    expect(answers).toHaveLength(2)
    answers[1](reply([]))
    await flushPromises()
    const newest = find('list-riven-estimate')!.textContent
    answers[0](reply([{ price: 9000, traits: ['WeaponFireIterationsMod', 'WeaponCritDamageMod'] }]))
    await flushPromises()
    expect(find('list-riven-estimate')!.textContent).toBe(newest)
    expect(newest).not.toContain('估算中…')
  })
})
