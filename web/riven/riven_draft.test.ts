import { describe, expect, it } from 'vitest'
import type { PageLine } from './page_lines'
import { RIVEN_DRAFT_KEY, restoreRivenDraft, saveRivenDraft } from './riven_draft'
import { statByTag } from './riven_stats'
import { testWeapon } from './riven_test_support'

function memoryStorage(): Storage {
  const items = new Map<string, string>()
  return {
    get length() {
      return items.size
    },
    clear: () => items.clear(),
    getItem: (key) => items.get(key) ?? null,
    key: (index) => [...items.keys()][index] ?? null,
    removeItem: (key) => void items.delete(key),
    setItem: (key, value) => void items.set(key, String(value)),
  }
}

const melee = testWeapon({ slug: 'test_sword', en: 'Test Sword', zh: '测试剑', family: 'Test Sword', cls: 'melee' })
const weapons = [testWeapon(), melee]
const line = (tag: string | null, value: number | null, neg = false, locked = false): PageLine => ({
  stat: tag ? statByTag(tag)! : null,
  value,
  neg,
  locked,
  q: 'typed',
})

describe('the draft across a reload', () => {
  it('comes back once, with the weapon, lines, signs, lock and the stat names of the class', () => {
    const storage = memoryStorage()
    saveRivenDraft(storage, melee, [line('WeaponFireRateMod', 60.5, false, true), line('WeaponMeleeDamageMod', null), line(null, 12, true)])
    const restored = restoreRivenDraft(storage, weapons)
    expect(restored?.weapon).toBe(melee)
    expect(restored?.lines?.map(({ stat, value, neg, locked, q }) => [stat?.tag ?? null, value, neg, locked, q])).toEqual([
      ['WeaponFireRateMod', 60.5, false, true, '攻击速度'],
      ['WeaponMeleeDamageMod', null, false, false, '伤害'],
      [null, 12, true, false, ''],
    ])
    expect(storage.getItem(RIVEN_DRAFT_KEY)).toBeNull()
    expect(restoreRivenDraft(storage, weapons)).toBeNull()
  })

  it('writes nothing for an untouched page', () => {
    const storage = memoryStorage()
    saveRivenDraft(storage, null, [line(null, null), line(null, null)])
    expect(storage.length).toBe(0)
  })

  it('pads a draft of one line to two and keeps one without lines as none', () => {
    const storage = memoryStorage()
    storage.setItem(
      RIVEN_DRAFT_KEY,
      JSON.stringify({ slug: null, lines: [{ tag: 'WeaponCritChanceMod', value: 1, neg: false, locked: false }] }),
    )
    expect(restoreRivenDraft(storage, weapons)?.lines).toHaveLength(2)
    storage.setItem(RIVEN_DRAFT_KEY, JSON.stringify({ slug: 'test_rifle', lines: [] }))
    expect(restoreRivenDraft(storage, weapons)).toEqual({ weapon: weapons[0], lines: null })
  })

  it.each([
    ['not JSON', '{'],
    ['not an object', '[1]'],
    ['lines missing', '{"slug":null}'],
    ['a slug that is no text', '{"slug":3,"lines":[]}'],
    ['a value that is text', '{"slug":null,"lines":[{"tag":null,"value":"12","neg":false,"locked":false}]}'],
    ['a sign missing', '{"slug":null,"lines":[{"tag":null,"value":1,"locked":false}]}'],
  ])('drops a draft with %s, and consumes it', (_, text) => {
    const storage = memoryStorage()
    storage.setItem(RIVEN_DRAFT_KEY, text)
    expect(restoreRivenDraft(storage, weapons)).toBeNull()
    expect(storage.length).toBe(0)
  })

  it('loses the draft quietly when the storage refuses it', () => {
    const storage = memoryStorage()
    storage.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError')
    }
    expect(() => saveRivenDraft(storage, melee, [line(null, 1), line(null, null)])).not.toThrow()
  })
})
