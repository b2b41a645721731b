import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import type { Component } from 'vue'
import { fakePageApi, type FakeAnswer, type FakePageApi } from '../bridge/fake_page_api'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
import type { Point } from './snip_selection'

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47]).buffer
const mounted: VueWrapper[] = []

let SnipOverlay: Component
let fake: FakePageApi

// The bridge reads the page API once, when it loads: loaded once before the cases (a slow
// first load on a busy machine then costs no case its time), its calls reach each case's fake.
beforeAll(async () => {
  const loading = fakePageApi({ label: 'snip' }).api
  const forwarding = { invoke: (cmd: string, args?: object) => fake.api.core.invoke(cmd, args) }
  Reflect.set(window, PAGE_API_GLOBAL, { ...loading, core: forwarding })
  SnipOverlay = (await import('./SnipOverlay.vue')).default
  await import('../bridge/desktop')
  // A first transform on a busy machine may take long; it is a load, not a measurement.
}, 120_000)

afterAll(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

async function mountOverlay(takeImage: FakeAnswer = { value: PNG }) {
  fake = fakePageApi({ label: 'snip', commands: { snip_take_image: takeImage } })
  const wrapper = mount(SnipOverlay, { attachTo: document.body })
  mounted.push(wrapper)
  // The overlay loads the bridge on demand before it asks for the image.
  await vi.waitFor(() => expect(fake.calls.map((call) => call.args[0])).toContain('snip_take_image'), {
    timeout: 30_000,
  })
  await flushPromises()
  const sent = () =>
    fake.calls.filter((call) => call.member === 'core.invoke' && call.args[0] !== 'snip_take_image').map((call) => call.args)
  return { wrapper, sent }
}

// The screenshot is twice as wide as the window shows it.
async function showAtScaleTwo(wrapper: Awaited<ReturnType<typeof mountOverlay>>['wrapper']) {
  const image = wrapper.get('img')
  Object.defineProperty(image.element, 'naturalWidth', { value: 2560 })
  Object.defineProperty(image.element, 'clientWidth', { value: 1280 })
  await image.trigger('load')
}

afterEach(() => {
  for (const wrapper of mounted.splice(0)) wrapper.unmount()
})

describe('snip overlay', () => {
  const wanted = { x: 200, y: 200, w: 400, h: 200 }
  it.each<{ name: string; drags: [Point, Point][]; submitted: object[] }>([
    {
      name: 'sends a selection in image pixels',
      drags: [
        [
          { x: 100, y: 100 },
          { x: 300, y: 200 },
        ],
      ],
      submitted: [wanted],
    },
    {
      name: 'takes an up-left drag as the down-right one',
      drags: [
        [
          { x: 300, y: 200 },
          { x: 100, y: 100 },
        ],
      ],
      submitted: [wanted],
    },
    {
      name: 'ignores a 3×200 drag and submits the next one',
      drags: [
        [
          { x: 100, y: 100 },
          { x: 103, y: 300 },
        ],
        [
          { x: 100, y: 100 },
          { x: 300, y: 200 },
        ],
      ],
      submitted: [wanted],
    },
    {
      name: 'sends nothing for a drag below 4 pixels',
      drags: [
        [
          { x: 10, y: 10 },
          { x: 300, y: 13 },
        ],
      ],
      submitted: [],
    },
  ])('$name', async ({ drags, submitted }) => {
    const { wrapper, sent } = await mountOverlay()
    await showAtScaleTwo(wrapper)
    const root = wrapper.get('.overlay')
    for (const [index, [from, to]] of drags.entries()) {
      await root.trigger('mousedown', { button: 0, clientX: from.x, clientY: from.y })
      await root.trigger('mousemove', { clientX: to.x, clientY: to.y })
      await root.trigger('mouseup', { button: 0, clientX: to.x, clientY: to.y })
      // A drag that selected nothing leaves the crosshair for the next try.
      if (index < drags.length - 1) expect(wrapper.find('.line.vertical').exists()).toBe(true)
    }
    await flushPromises()
    expect(sent()).toEqual(submitted.map((rect) => ['snip_submit', rect]))
  })

  it('cancels once, whatever else cancels or drags after it', async () => {
    const { wrapper, sent } = await mountOverlay()
    const root = wrapper.get('.overlay')
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    await root.trigger('contextmenu')
    await root.trigger('mousedown', { button: 0, clientX: 10, clientY: 10 })
    await root.trigger('mouseup', { button: 0, clientX: 200, clientY: 200 })
    await flushPromises()
    expect(sent()).toEqual([['snip_cancel', {}]])
  })

  it.each<{ name: string; answer: FakeAnswer }>([
    { name: 'no image', answer: { value: new ArrayBuffer(0) } },
    { name: 'a failed image request', answer: { reject: 'Command snip_take_image not allowed by ACL' } },
  ])('cancels at once on $name', async ({ answer }) => {
    const { wrapper, sent } = await mountOverlay(answer)
    expect(wrapper.find('img').exists()).toBe(false)
    expect(sent()).toEqual([['snip_cancel', {}]])
  })

  it('does not start a selection with the middle or right button', async () => {
    const { wrapper, sent } = await mountOverlay()
    const root = wrapper.get('.overlay')
    for (const button of [1, 2]) {
      await root.trigger('mousedown', { button, clientX: 10, clientY: 10 })
      await root.trigger('mousemove', { clientX: 200, clientY: 200 })
      await root.trigger('mouseup', { button, clientX: 200, clientY: 200 })
    }
    await flushPromises()
    expect(wrapper.find('.box').exists()).toBe(false)
    expect(sent()).toEqual([])
  })
})
