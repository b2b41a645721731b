// The screen snip in the real shell: a page asks for a region, the overlay shows the frozen
// screen, a drag by the pointer (or Escape) answers, and the page's window comes back.
import { spawn, type ChildProcess } from 'node:child_process'
import { afterEach, describe, expect, it } from 'vitest'
import { pixelAt, pngFacts } from './support/image'
import { inPage } from './support/page_calls'
import { stopChild, waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { enterOverlay } from './support/snip_overlay'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'
import { geometry, mapState, screenshot, shownPlainWindow, shownWindow, xdotool, type Geometry } from './support/x11'

const TARGET_TITLE = 'snip-target'
const TARGET_COLOR = '#20C060'

// Nothing listens on the discard port: the app page never reaches a service.
const stage = useStage({
  shell: { mode: 'embed', page: APP_PAGE, env: () => ({ CV_WEB_URL: 'http://127.0.0.1:9/' }) },
})

let target: ChildProcess | undefined
afterEach(async () => {
  if (target) await stopChild(target)
  target = undefined
})

// A plain window of one colour near the given spot; answers where the window manager put it.
async function showTarget(at: Geometry): Promise<Geometry> {
  target = spawn(
    'display',
    ['-title', TARGET_TITLE, '-size', `${at.width}x${at.height}`, '-geometry', `+${at.x}+${at.y}`, `xc:${TARGET_COLOR}`],
    { env: stage.display.env, stdio: 'ignore' },
  )
  const window = await waitFor(() => shownPlainWindow(stage.display, TARGET_TITLE), 'the target window to show')
  return geometry(stage.display, window)
}

type SnipAnswer = { arrayBuffer: boolean; byteLength: number; base64: string } | { error: string }

// Starts the call without waiting: it settles only once the overlay has answered. Answers
// the window handles there were before, so the overlay's can be told apart.
async function startSnip(session: Session): Promise<string[]> {
  const before = await session.windowHandles()
  const started = await inPage(
    session,
    `window.__e2eSnip = undefined
    shell.core.invoke('snip_region').then(
      (bytes) => {
        let text = ''
        for (const byte of new Uint8Array(bytes)) text += String.fromCharCode(byte)
        window.__e2eSnip = { arrayBuffer: bytes instanceof ArrayBuffer, byteLength: bytes.byteLength, base64: btoa(text) }
      },
      (error) => (window.__e2eSnip = { error: String(error) }),
    )
    return null`,
  )
  expect(started).toEqual({ value: null })
  return before
}

function snipAnswer(session: Session): Promise<SnipAnswer> {
  return waitFor(
    () => session.executeScript<SnipAnswer | null>('return window.__e2eSnip ?? null').then((a) => a ?? undefined),
    'the snip to answer',
    30_000,
  )
}

function mainWindow(): Promise<string> {
  return waitFor(() => shownWindow(stage.display, MAIN_TITLE, stage.shell.pid), 'the main window to show')
}

describe('screen snip', () => {
  it('answers the dragged region of the screen as captured without the calling window', async () => {
    const { session } = stage
    const main = await mainWindow()
    const inside = await geometry(stage.display, main)
    // The target lies under the calling window: only a capture taken while it is hidden sees it.
    const spot = await showTarget({ x: inside.x + 60, y: inside.y + 60, width: 300, height: 200 })
    await xdotool(stage.display, ['windowactivate', '--sync', main])
    const drag = { x: spot.x + 50, y: spot.y + 40, width: 120, height: 90 }
    expect(await pixelAt(await screenshot(stage.display), drag.x, drag.y)).not.toBe(TARGET_COLOR)

    const before = await startSnip(session)
    const caller = await enterOverlay(session, before)
    expect(await mapState(stage.display, main)).not.toBe('IsViewable')
    // The overlay took the screenshot already: a second take is empty, still an ArrayBuffer.
    const again = await inPage(
      session,
      `const bytes = await shell.core.invoke('snip_take_image')
      return [bytes instanceof ArrayBuffer, bytes.byteLength]`,
    )
    expect(again).toEqual({ value: [true, 0] })

    const end = { x: drag.x + drag.width, y: drag.y + drag.height }
    await xdotool(stage.display, ['mousemove', '--sync', String(drag.x), String(drag.y), 'mousedown', '1'])
    await xdotool(stage.display, ['mousemove', '--sync', String(drag.x + 30), String(drag.y + 30)])
    await xdotool(stage.display, ['mousemove', '--sync', String(end.x), String(end.y), 'mouseup', '1'])

    await session.switchToWindow(caller)
    const answer = await snipAnswer(session)
    if ('error' in answer) throw new Error(`snip_region was rejected: ${answer.error}`)
    expect(answer.arrayBuffer).toBe(true)
    const facts = await pngFacts(Buffer.from(answer.base64, 'base64'))
    expect(facts).toEqual({ width: drag.width, height: drag.height, colors: 1, corner: TARGET_COLOR })
    await mainWindow()
    await waitFor(async () => (await session.windowHandles()).length === before.length || undefined, 'the overlay to close')
  })

  it('answers zero bytes on Escape and shows the calling window again', async () => {
    const { session } = stage
    await mainWindow()
    const caller = await enterOverlay(session, await startSnip(session))
    await xdotool(stage.display, ['key', 'Escape'])

    await session.switchToWindow(caller)
    expect(await snipAnswer(session)).toEqual({ arrayBuffer: true, byteLength: 0, base64: '' })
    await mainWindow()
  })
})
