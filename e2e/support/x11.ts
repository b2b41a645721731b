// Looking at and acting on top-level windows from outside the program, as a user's desktop
// would: find by title, read whether mapped, and ask the window manager to close one.
import { execFile, spawn, type ChildProcess } from 'node:child_process'
import { join, resolve } from 'node:path'
import { promisify } from 'node:util'
import type { Display } from './display'
import { stopChild, waitFor } from './processes'

const run = promisify(execFile)

/** xwininfo's map state, or 'Gone' once the window no longer exists. */
export type MapState = 'IsViewable' | 'IsUnMapped' | 'IsUnviewable' | 'Gone'

function tool(display: Display, file: string, args: string[]): Promise<string> {
  return run(file, args, { env: display.env }).then(({ stdout }) => stdout)
}

interface WindowQuery {
  pid?: number
  /** Exactly this title. */
  title?: string
  /** Mapped and viewable only. */
  shown?: boolean
  /** Windows of plain X programs too, which may name no window type. */
  untyped?: boolean
}

// xdotool's own title match does not handle titles outside ASCII (a search for the save
// dialog's title finds the main window), so xdotool only lists and the UTF-8 title is compared here.
async function topLevels(display: Display, { pid, title, shown, untyped }: WindowQuery): Promise<string[]> {
  const search = [...(shown ? ['--onlyvisible'] : []), ...(pid === undefined ? [] : ['--pid', String(pid)])]
  // xdotool exits 1 when nothing matches.
  const found = await tool(display, 'xdotool', ['search', ...search, '--name', '']).catch(() => '')
  const candidates = found.split('\n').filter(Boolean)
  const properties = await Promise.all(
    candidates.map(
      (window) => tool(display, 'xprop', ['-id', window, '_NET_WM_WINDOW_TYPE', '_NET_WM_NAME', 'WM_NAME']).catch(() => ''), // gone meanwhile
    ),
  )
  // GTK's hidden group-leader window carries the program name too, but no window type.
  return candidates.filter(
    (_, index) =>
      (untyped || properties[index].includes('_NET_WM_WINDOW_TYPE(ATOM) =')) &&
      (title === undefined || windowTitle(properties[index]) === title),
  )
}

// The UTF-8 title where the program sets one, else the classic one (xprop decodes it).
function windowTitle(properties: string): string | undefined {
  const quoted = /^_NET_WM_NAME\(UTF8_STRING\) = "(.*)"$/m.exec(properties) ?? /^WM_NAME\(\w+\) = "(.*)"$/m.exec(properties)
  return quoted?.[1].replace(/\\(.)/g, '$1')
}

// xwininfo asks the server several questions in turn: first whether the window exists at all,
// then its attributes, its window manager's frame and its place on the screen. A window
// destroyed, or framed anew, between two of them fails a later one; asked again, the answer is
// whole or the first question says the window is gone. Undefined once it is gone.
async function windowInfo(display: Display, window: string): Promise<string | undefined> {
  for (;;) {
    try {
      return await tool(display, 'xwininfo', ['-id', window])
    } catch (error) {
      const stderr = (error as { stderr?: string }).stderr ?? ''
      if (stderr.includes('No such window')) return undefined
      if (!/X Error|Can't get/.test(stderr)) throw error
    }
  }
}

export async function mapState(display: Display, window: string): Promise<MapState> {
  const info = await windowInfo(display, window)
  if (info === undefined) return 'Gone'
  const state = /Map State: (\w+)/.exec(info)?.[1]
  if (!state) throw new Error(`no map state for window ${window}:\n${info}`)
  return state as MapState
}

// Openbox turns Alt+F4 into WM_DELETE_WINDOW for the focused window: the same request the
// title bar's close button makes, which the program may answer as it likes (unlike a kill).
export async function requestClose(display: Display, window: string): Promise<void> {
  await tool(display, 'xdotool', ['windowactivate', '--sync', window])
  await tool(display, 'xdotool', ['key', '--clearmodifiers', 'alt+F4'])
}

/** The first window titled `title` (of `pid`) that is shown, if any. */
export async function shownWindow(display: Display, title: string, pid?: number): Promise<string | undefined> {
  return (await topLevels(display, { pid, title, shown: true }))[0]
}

/** Every shown window of the process, whatever its title. */
export function shownWindowsOf(display: Display, pid: number): Promise<string[]> {
  return topLevels(display, { pid, shown: true })
}

/** Replaces the text of the window's focused field with `text` and presses Enter, as a user typing would. */
export async function enterText(display: Display, window: string, text: string): Promise<void> {
  await tool(display, 'xdotool', ['windowactivate', '--sync', window])
  await tool(display, 'xdotool', ['key', '--clearmodifiers', 'ctrl+a'])
  await tool(display, 'xdotool', ['type', '--delay', '5', text])
  await tool(display, 'xdotool', ['key', 'Return'])
}

export interface Geometry {
  x: number
  y: number
  width: number
  height: number
}

/** Where the window's content sits on the screen, and its size. */
export async function geometry(display: Display, window: string): Promise<Geometry> {
  const info = await windowInfo(display, window)
  if (info === undefined) throw new Error(`window ${window} is gone`)
  const field = (name: string) => {
    const value = new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)?.[1]
    if (value === undefined) throw new Error(`no ${name} for window ${window}:\n${info}`)
    return Number(value)
  }
  return {
    x: field('Absolute upper-left X'),
    y: field('Absolute upper-left Y'),
    width: field('Width'),
    height: field('Height'),
  }
}

/** The window holding the X input focus, and the one the window manager calls active. */
export async function focus(display: Display): Promise<{ input: string; active: string }> {
  const [input, active] = await Promise.all([
    tool(display, 'xdotool', ['getwindowfocus']),
    tool(display, 'xdotool', ['getactivewindow']).catch(() => 'none'),
  ])
  return { input: input.trim(), active: active.trim() }
}

/** A real pointer click at a point of the screen. */
export async function clickAt(display: Display, x: number, y: number): Promise<void> {
  await tool(display, 'xdotool', ['mousemove', '--sync', String(x), String(y), 'click', '1'])
}

export async function xdotool(display: Display, args: string[]): Promise<void> {
  await tool(display, 'xdotool', args)
}

/** A PNG of the whole screen as it is now. */
export function screenshot(display: Display): Promise<Buffer> {
  return run('import', ['-window', 'root', 'png:-'], { env: display.env, encoding: 'buffer', maxBuffer: 64 << 20 }).then(
    ({ stdout }) => stdout,
  )
}

/** A shown window of a plain X program titled exactly `title`, which may name no window type. */
export async function shownPlainWindow(display: Display, title: string): Promise<string | undefined> {
  return (await topLevels(display, { title, shown: true, untyped: true }))[0]
}

export interface Point {
  x: number
  y: number
}

// A drag as a hand makes it: press at `from`, move to `to`, let go. The window manager takes
// the pointer only once the program has asked it to, which may be after some motion: the
// pointer keeps moving over the last pixel until `arrived` says the drag reached its end.
// `taken`, when given, waits first until the program has answered the press.
export async function dragPointer(
  display: Display,
  from: Point,
  to: Point,
  arrived: () => Promise<boolean>,
  taken?: () => Promise<unknown>,
): Promise<void> {
  const moveTo = (x: number, y: number) => tool(display, 'xdotool', ['mousemove', '--sync', String(x), String(y)])
  await moveTo(from.x, from.y)
  await tool(display, 'xdotool', ['mousedown', '1'])
  try {
    await taken?.()
    await waitFor(async () => {
      await moveTo(to.x + 1, to.y + 1)
      await moveTo(to.x, to.y)
      return (await arrived()) || undefined
    }, 'the drag to arrive')
  } finally {
    await tool(display, 'xdotool', ['mouseup', '1'])
  }
}

export interface WindowManagerState {
  /** ICCCM's WM_STATE says Iconic: the window manager has minimised the window. */
  iconic: boolean
  /** _NET_WM_STATE holds _NET_WM_STATE_HIDDEN. */
  hidden: boolean
}

/** What the window manager has recorded about the window, as a pager or taskbar reads it. */
export async function windowManagerState(display: Display, window: string): Promise<WindowManagerState> {
  const own = await tool(display, 'xprop', ['-id', window, 'WM_STATE', '_NET_WM_STATE'])
  return { iconic: /window state: Iconic/.test(own), hidden: /_NET_WM_STATE_HIDDEN/.test(own) }
}

/** Whether the window manager keeps the window above others (_NET_WM_STATE holds _NET_WM_STATE_ABOVE). */
export async function keptAbove(display: Display, window: string): Promise<boolean> {
  return /_NET_WM_STATE_ABOVE/.test(await tool(display, 'xprop', ['-id', window, '_NET_WM_STATE']))
}

/** The part of the screen that panels leave free, as the window manager publishes it (_NET_WORKAREA). */
export async function workArea(display: Display): Promise<Geometry> {
  const root = await tool(display, 'xprop', ['-root', '_NET_WORKAREA'])
  const values = /=\s*(-?\d+),\s*(-?\d+),\s*(\d+),\s*(\d+)/.exec(root)
  if (!values) throw new Error(`no work area on the root window: ${root}`)
  const [x, y, width, height] = values.slice(1).map(Number)
  return { x, y, width, height }
}

/** Whether the window manager stacks `upper` above `lower` (_NET_CLIENT_LIST_STACKING, bottom first). */
export async function stackedAbove(display: Display, upper: string, lower: string): Promise<boolean> {
  const root = await tool(display, 'xprop', ['-root', '_NET_CLIENT_LIST_STACKING'])
  const stacking =
    /#\s*(.*)$/m
      .exec(root)?.[1]
      .split(',')
      .map((id) => Number.parseInt(id.trim(), 16)) ?? []
  const [at, below] = [stacking.indexOf(Number(upper)), stacking.indexOf(Number(lower))]
  if (at < 0 || below < 0) throw new Error(`windows ${upper} and ${lower} are not both stacked: ${root}`)
  return at > below
}

/** A program with one plain X window that sets no _NET_WM_PID; tests run copies under other names. */
export const BARE_X_WINDOW = process.env.CV_BARE_X_WINDOW ?? join(resolve(import.meta.dirname, '../..'), 'build/bare_x_window')

export interface PlainWindow {
  window: string
  stop(): Promise<void>
}

/** Starts `image` (a copy of the plain window program) and waits for its shown window's id. */
export async function startPlainWindow(display: Display, image = BARE_X_WINDOW): Promise<PlainWindow> {
  const child: ChildProcess = spawn(image, [], { env: display.env, stdio: ['ignore', 'pipe', 'inherit'] })
  const stop = () => stopChild(child)
  try {
    const window = await new Promise<string>((done, fail) => {
      let text = ''
      child.once('error', fail)
      child.once('exit', (code) => fail(new Error(`${image} exited with ${code}`)))
      child.stdout!.on('data', (chunk: Buffer) => {
        text += chunk.toString()
        if (text.includes('\n')) done(text.trim())
      })
    })
    return { window, stop }
  } catch (error) {
    await stop()
    throw error
  }
}
