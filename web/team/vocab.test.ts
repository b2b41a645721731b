import { describe, expect, it, vi } from 'vitest'
import { eraColorVar, eraSlug, formatDuration, nameColor, nameColorIndex, randomRoomPassword, roomKindLabel, titleChipOf } from './vocab'

describe('team vocabulary', () => {
  it.each([
    { ms: 0, text: '0:00' },
    { ms: -5_000, text: '0:00' },
    { ms: 999, text: '0:00' },
    { ms: 125_000, text: '2:05' },
    { ms: 3_599_999, text: '59:59' },
    { ms: 3_723_000, text: '1:02:03' },
    { ms: 36_000_000, text: '10:00:00' },
  ])('formatDuration($ms) = $text', ({ ms, text }) => {
    expect(formatDuration(ms)).toBe(text)
  })

  it.each([
    { id: '', index: 0 },
    { id: 'a', index: 1 },
    { id: 'abc', index: 2 },
    { id: 7, index: 7 },
    // Long ids wrap as an unsigned 32-bit number; without the wrap the index differs.
    { id: '12345678901234567890', index: 6 },
    { id: '玩家甲', index: 5 },
  ])('nameColorIndex($id) = $index', ({ id, index }) => {
    expect(nameColorIndex(id)).toBe(index)
  })

  it('colours follow the index', () => {
    expect(nameColor('a')).toBe('var(--blue)')
  })

  it('random passwords are six letters or digits from the cryptographic source, whatever it gives', () => {
    const draws = [new Uint8Array(12).fill(255), new Uint8Array(12).fill(0)]
    const spy = vi.spyOn(crypto, 'getRandomValues').mockImplementation((array: ArrayBufferView) => {
      ;(array as Uint8Array).set(draws.shift() ?? new Uint8Array(12).fill(35))
      return array
    })
    // Bytes above the fair range are skipped, never folded onto the first letters.
    expect(randomRoomPassword()).toBe('000000')
    expect(spy).toHaveBeenCalledTimes(2)
    spy.mockRestore()
    for (let i = 0; i < 200; i++) expect(randomRoomPassword()).toMatch(/^[0-9A-Z]{6}$/)
  })

  it.each([
    { kind: '', label: '星球' },
    { kind: undefined, label: '星球' },
    { kind: 'storm', label: '九重天' },
    { kind: 'custom', label: '自定义' },
    { kind: 'odd', label: '星球' },
  ])('roomKindLabel($kind) = $label', ({ kind, label }) => {
    expect(roomKindLabel(kind)).toBe(label)
  })

  it.each([
    { era: '古纪', slug: 'lith', color: 'var(--era-lith)' },
    { era: '先锋', slug: 'vanguard', color: 'var(--era-vanguard)' },
    { era: '钢铁', slug: 'custom', color: 'var(--holo)' },
  ])('era $era', ({ era, slug, color }) => {
    expect([eraSlug(era), eraColorVar(era)]).toEqual([slug, color])
  })

  it('title chips need a display name and default their colour', () => {
    expect(titleChipOf({ title: { displayName: '老司机' } })).toEqual({ displayName: '老司机', color: 'var(--title-accent)' })
    expect(titleChipOf({ title: { color: 'red' } })).toBeNull()
    expect(titleChipOf(null)).toBeNull()
  })
})
