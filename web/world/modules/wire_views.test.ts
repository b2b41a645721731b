// Every view over the service's own answer, as the wire fixtures hold it: the view shows its
// card with content, never its empty text.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import ARBITRATION from '../../../tests/wire/world_arbitration.json'
import BARO from '../../../tests/wire/world_baro.json'
import BOUNTIES from '../../../tests/wire/world_bounties.json'
import CALENDAR from '../../../tests/wire/world_calendar.json'
import CIRCUIT from '../../../tests/wire/world_circuit.json'
import CYCLES from '../../../tests/wire/world_cycles.json'
import FISSURES from '../../../tests/wire/world_fissures.json'
import INVASIONS from '../../../tests/wire/world_invasions.json'
import NIGHTWAVE from '../../../tests/wire/world_nightwave.json'
import SORTIE from '../../../tests/wire/world_sortie.json'
import STEEL from '../../../tests/wire/world_steel.json'
import WEEKLY from '../../../tests/wire/world_weekly.json'
import { HUB_MODULES } from '../hub_registry'
import type { WorldResponse } from '../world_api'
import { loadWorld, mountAt } from '../world_test_support'

// Loaded once before any case, so that no case's time goes on its first transform.
await Promise.all(HUB_MODULES.map((entry) => entry.view()))

const EMPTY = /暂无|暂不可用|当前没有|没有进行中/

const CASES: [string, unknown, string][] = [
  ['cycles', CYCLES, '世界周期'],
  ['fissures', FISSURES, '裂隙监视器'],
  ['arbitration', ARBITRATION, '仲裁警报'],
  ['invasions', INVASIONS, '入侵战事'],
  ['bounties', BOUNTIES, '集团赏金'],
  ['sortie', SORTIE, '突击'],
  ['weekly', WEEKLY, '每周攻坚'],
  ['circuit', CIRCUIT, '无尽回廊'],
  ['calendar', CALENDAR, '1999 日历'],
  ['steel', STEEL, '钢铁之路'],
  ['nightwave', NIGHTWAVE, '午夜电波'],
  ['baro', BARO, '虚空奸商'],
]

beforeEach(() => {
  // The fixtures' own moment, so that their times lie ahead as they did when they were sent.
  vi.useFakeTimers({
    now: Date.parse((FISSURES as WorldResponse).fetchedAt),
    toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'],
  })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
})

describe("the views over the service's answers", () => {
  it.each(CASES)('%s', async (key, answer, title) => {
    await loadWorld()
    const { default: view } = await HUB_MODULES.find((entry) => entry.key === key)!.view()
    const { view: shown } = await mountAt(view, `/hub#/${key}`, { resp: answer })
    expect(shown.find('h2').text()).toBe(title)
    const body = shown.findAll('.mod-empty').map((line) => line.text())
    expect(body.filter((text) => EMPTY.test(text))).toEqual([])
  })
})
