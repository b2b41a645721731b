// The harness itself, proven on the plain web-view program: a private display, the driver
// launching the program with its own profile, the client's commands, a window manager close
// request, and nothing left running afterwards.
import { spawn } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { afterEach, describe, expect, it } from 'vitest'
import { distinctColors } from './support/image'
import { injectInlineScript } from './support/page_probes'
import { alive, descendants, exited, waitFor } from './support/processes'
import { makeProfile, type Profile } from './support/profile'
import { useStage } from './support/stage'
import { startDriver, type Driven } from './support/webdriver'
import { mapState, requestClose, shownWindow, startPlainWindow, type MapState } from './support/x11'

const ROOT = resolve(import.meta.dirname, '..')
const BARE = process.env.CV_BARE_WEBVIEW ?? join(ROOT, 'build/bare_webview')
const PAGE = `data:text/html;charset=utf-8,${encodeURIComponent('<title>bare page</title><p id="greeting">hello from the page</p>')}`
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])

const stage = useStage()
let profile: Profile
let driven: Driven | undefined

afterEach(async () => {
  await driven?.stop()
  driven = undefined
  profile?.remove()
})

function environOf(pid: number): Record<string, string> {
  const pairs = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').filter(Boolean)
  return Object.fromEntries(pairs.map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)]))
}

describe('driving the plain web-view program', () => {
  async function launch() {
    profile = makeProfile()
    driven = await startDriver({ binary: BARE, args: [PAGE], env: { ...stage.display.env, ...profile.env } })
    return driven
  }

  it('reads the page, runs scripts both ways and takes a screenshot', async () => {
    const { session } = await launch()
    expect(await session.title()).toBe('bare page')
    expect(await session.currentUrl()).toBe(PAGE)
    expect(await session.text('#greeting')).toBe('hello from the page')
    expect(await session.executeScript('return arguments[0] * arguments[1]', 6, 7)).toBe(42)
    const late = 'const done = arguments[arguments.length - 1]; setTimeout(() => done(location.protocol), 50)'
    expect(await session.executeAsyncScript(late)).toBe('data:')
    expect(await session.windowHandles()).toEqual([await session.windowHandle()])

    const png = await session.takeScreenshot()
    expect(png.subarray(0, 8)).toEqual(PNG_SIGNATURE)
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)]
    expect(width).toBeGreaterThan(100)
    expect(height).toBeGreaterThan(100)
    expect(await distinctColors(png)).toBeGreaterThan(8)
    // The repaint aid is gone again.
    expect(await session.executeScript('return document.documentElement.children.length')).toBe(2)
  })

  // The counterpart of the shell's policy test: without a policy the same injection runs.
  it('runs an injected inline script on a page without a content policy', async () => {
    const { session } = await launch()
    expect(await injectInlineScript(session)).toEqual({ ran: true, violation: null })
  })

  it('launches the program in its own profile and leaves no process behind', async () => {
    const { programPid, stop } = await launch()
    const pid = programPid()!
    expect(pid).toBeGreaterThan(0)
    const seen = environOf(pid)
    expect(seen).toMatchObject({ HOME: profile.env.HOME, CV_INSTANCE: profile.env.CV_INSTANCE, DISPLAY: stage.display.name })
    expect(seen.WEBKIT_INSPECTOR_SERVER).toBeTruthy()
    const tree = [pid, ...descendants(pid)]
    expect(tree.length).toBeGreaterThan(2) // the web and network processes

    await stop()
    driven = undefined
    expect(tree.filter(alive)).toEqual([])
  })

  it('ends a session by closing the program', async () => {
    const { session, programPid } = await launch()
    const pid = programPid()!
    await session.delete()
    await waitFor(() => !alive(pid) || undefined, 'the program to exit')
  })
})

describe('window manager close request', () => {
  it('reaches the program as a close, not a kill', async () => {
    profile = makeProfile()
    const program = spawn(BARE, [PAGE], { env: { ...stage.display.env, ...profile.env }, stdio: 'ignore' })
    try {
      const window = await waitFor(() => shownWindow(stage.display, 'bare_webview', program.pid), 'the window to show')
      await requestClose(stage.display, window)
      expect(await exited(program, 10_000)).toBe(true)
      // A lost X connection would end it with 1; a handled close request returns normally.
      expect(program.exitCode).toBe(0)
    } finally {
      program.kill('SIGKILL')
    }
  })
})

describe('window queries', () => {
  // The server destroys a window at any point between a query's requests; readers run
  // alongside the end so that some are caught halfway.
  it('reads a window that is being destroyed as shown or gone, never as a failed query', async () => {
    const READERS = 8
    for (let round = 0; round < 20; round++) {
      const plain = await startPlainWindow(stage.display)
      const readUntilGone = async () => {
        const seen = new Set<MapState>()
        for (;;) {
          const state = await mapState(stage.display, plain.window)
          seen.add(state)
          if (state === 'Gone') return [...seen]
        }
      }
      const readers = Array.from({ length: READERS }, readUntilGone)
      await plain.stop()
      for (const seen of await Promise.all(readers)) {
        expect(seen.filter((state) => state !== 'IsViewable')).toEqual(['Gone'])
      }
    }
  })
})
