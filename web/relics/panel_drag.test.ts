import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { beginMove, beginResize, resizeByKey, type GestureDeps } from './panel_drag'
import { panelRect } from './panel_geometry'
import { createRelicPanels, PANEL_SAVE_DELAY_MS, type RelicPanelState } from './panels'
import { createPrices } from './prices'
import { mapRelics } from './relic_table'

const relics = mapRelics([
  { name: '古纪 A1', rewards: [{ nameEn: 'Forma Blueprint', rarity: '普通', chances: { 完整: 0.2533 } }] },
  { name: '古纪 A2', rewards: [{ nameEn: 'Forma Blueprint', rarity: '普通', chances: { 完整: 0.2533 } }] },
])
const view = { width: 1280, height: 800 }

function setup() {
  const state: RelicPanelState = { panels: [], restored: true, nextZ: 100 }
  const saved = vi.fn(async () => undefined)
  const store = createRelicPanels({
    state,
    relicRewards: (name) => relics.find((relic) => relic.name === name)?.rewards ?? [],
    prices: createPrices(new Map(), new Map()),
    ensureQuotes: async () => undefined,
    getProfileSetting: async (_key, fallback) => fallback,
    setProfileSetting: saved,
  })
  const deps: GestureDeps = { view: () => view, save: store.saveLookupPanels }
  store.openRelicPanel('古纪 A1')
  store.openRelicPanel('古纪 A2')
  return { state, saved, deps, settle: () => vi.advanceTimersByTimeAsync(PANEL_SAVE_DELAY_MS) }
}

describe('moving and resizing a panel', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('saves once, 350 ms after a move ends, with the place it was dropped', async () => {
    const { state, saved, deps } = setup()
    await vi.advanceTimersByTimeAsync(PANEL_SAVE_DELAY_MS)
    saved.mockClear()
    const panel = state.panels[1]
    const drag = beginMove(panel, 1, { x: 100, y: 110 }, panelRect(panel, view, 1), deps)
    drag.move({ x: 140, y: 150 })
    drag.move({ x: 200, y: 210 })
    drag.end()
    await vi.advanceTimersByTimeAsync(PANEL_SAVE_DELAY_MS - 1)
    expect(saved).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(saved).toHaveBeenCalledTimes(1)
    // The second panel was drawn at its cascade place (50, 100) and moved by (100, 100).
    expect(saved).toHaveBeenCalledWith('lookupPanels', [
      expect.objectContaining({ relic: '古纪 A1', x: null, y: null }),
      expect.objectContaining({ relic: '古纪 A2', x: 150, y: 200 }),
    ])
  })

  it.each([
    ['past the right and bottom edges', { x: 5000, y: 5000 }, { x: 568, y: 228 }],
    ['above the top margin and left of the edge', { x: -5000, y: -5000 }, { x: 12, y: 72 }],
  ])('keeps a panel dragged %s inside the window', (_, to, place) => {
    const { state, deps } = setup()
    const panel = state.panels[0]
    const drag = beginMove(panel, 0, { x: 0, y: 0 }, panelRect(panel, view, 0), deps)
    drag.move(to)
    expect({ x: panel.x, y: panel.y }).toEqual(place)
  })

  it('resizes by the pointer within the bounds and then keeps the panel inside', () => {
    const { state, deps } = setup()
    const panel = state.panels[0]
    panel.x = 500
    const resize = beginResize(panel, 0, { x: 0, y: 0 }, panelRect(panel, view, 0), deps)
    resize.move({ x: 400.4, y: -400 })
    expect([panel.width, panel.height, panel.x]).toEqual([860, 340, 408])
  })

  it.each([
    ['ArrowRight', false, [712, 560]],
    ['ArrowLeft', true, [652, 560]],
    ['ArrowDown', false, [700, 572]],
    ['ArrowUp', true, [700, 512]],
  ])('%s (Shift %s) resizes and saves', async (key, shift, size) => {
    const { state, saved, deps, settle } = setup()
    await settle()
    saved.mockClear()
    expect(resizeByKey(state.panels[0], 0, key, shift, deps)).toBe(true)
    expect([state.panels[0].width, state.panels[0].height]).toEqual(size)
    await settle()
    expect(saved).toHaveBeenCalledTimes(1)
  })

  it('leaves other keys to the page', () => {
    const { state, deps } = setup()
    expect(resizeByKey(state.panels[0], 0, 'Enter', false, deps)).toBe(false)
    expect(state.panels[0].width).toBeNull()
  })
})
