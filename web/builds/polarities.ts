// Cell and mod polarities, and the order a cell's polarity button steps through.

export const POLARITIES = [
  { key: 'madurai', label: '玛杜莱', glyph: 'V', color: '#e05d4e' },
  { key: 'vazarin', label: '瓦扎林', glyph: 'D', color: '#6fc36b' },
  { key: 'naramon', label: '纳拉蒙', glyph: '—', color: '#5aa0d8' },
  { key: 'zenurik', label: '泽努里克', glyph: 'C', color: '#e0b04e' },
  { key: 'unairu', label: '乌奈鲁', glyph: 'R', color: '#b58ae0' },
  { key: 'penjaga', label: '奔贾加', glyph: 'P', color: '#7fd4d4' },
  { key: 'umbra', label: '暗影', glyph: 'U', color: '#e8e4d8' },
] as const

export type PolarityKey = (typeof POLARITIES)[number]['key']

/** Umbra is never set by hand, so the cycle leaves it out; "" is an unpolarised cell. */
export const SLOT_POLARITY_CYCLE = ['', 'madurai', 'vazarin', 'naramon', 'zenurik', 'unairu', 'penjaga'] as const

/** The polarity after this one; a polarity outside the cycle (umbra) steps to the first entry. */
export function nextPolarity(polarity: string): string {
  const index = SLOT_POLARITY_CYCLE.indexOf(polarity as (typeof SLOT_POLARITY_CYCLE)[number])
  return SLOT_POLARITY_CYCLE[(index + 1) % SLOT_POLARITY_CYCLE.length]
}
