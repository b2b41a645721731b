// What the web views allow a page beyond the command channel, met in the real shell: the
// clipboard without a gesture, downloads, the navigation filter and inner frames, the hosts
// of the custom scheme.
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { join } from 'node:path'
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { startDisplay, type Display } from './support/display'
import { invoke } from './support/page_calls'
import { markDocument, markedDocumentShown, newDocumentLoaded, openNewDocument } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE, shellLog, startShell, type RunningShell } from './support/shell'
import type { Session } from './support/webdriver'
import { enterText, mapState, requestClose, shownWindow } from './support/x11'

const SAVE_TITLE = '保存下载的文件'
const ATTACHMENT = 'e2e-report.txt'
const ATTACHMENT_BODY = 'report body\n'

let display: Display
// An outside site on its own port.
let site: Server
// A live server whose port's digits begin with those of the service origin the shell is
// given, a dead port: the filter's prefix rule covers this server's addresses while the
// filter's probe of the service fails.
let underService: Server
let shell: RunningShell
let session: Session

const routes: Record<string, (res: ServerResponse) => void> = {
  '/page': (res) => res.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><textarea></textarea>'),
  '/frames': (res) => res.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><p>frames</p>'),
  '/frame': (res) => res.writeHead(200, { 'content-type': 'text/html' }).end(`<script>parent.postMessage('framed', '*')</script>`),
  '/top': (res) => res.writeHead(200, { 'content-type': 'text/html' }).end('top'),
  '/file': (res) =>
    res
      .writeHead(200, { 'content-type': 'text/plain', 'content-disposition': `attachment; filename="${ATTACHMENT}"` })
      .end(ATTACHMENT_BODY),
}

function listen(port: number): Promise<Server | undefined> {
  const created = createServer((req: IncomingMessage, res: ServerResponse) =>
    (routes[req.url ?? ''] ?? ((r: ServerResponse) => r.writeHead(404).end()))(res),
  )
  return new Promise((done) => {
    created.once('error', () => done(undefined))
    created.listen(port, '127.0.0.1', () => done(created))
  })
}

// A dead port D and a live server on a port whose decimal digits are D's followed by one.
// D is bound once and released, so nothing listens there.
async function serverBehindDeadPrefix(): Promise<{ server: Server; dead: number }> {
  for (;;) {
    const dead = 2000 + Math.floor(Math.random() * 4500)
    const probe = await listen(dead)
    if (!probe) continue
    await new Promise((done) => probe.close(done))
    for (let digit = 0; digit <= 9; digit++) {
      const live = await listen(dead * 10 + digit)
      if (live) return { server: live, dead }
    }
  }
}

// Every file below `dir` whose name contains `part`.
function filesNamed(dir: string, part: string): string[] {
  return readdirSync(dir, { recursive: true, encoding: 'utf8' }).filter((path) => path.includes(part))
}

beforeAll(async () => {
  display = await startDisplay()
  site = (await listen(0))!
  const found = await serverBehindDeadPrefix()
  underService = found.server
  shell = await startShell({ display, mode: 'embed', env: { CV_WEB_URL: `http://127.0.0.1:${found.dead}` } })
  session = shell.session
})

afterAll(async () => {
  await shell?.stop()
  site?.close()
  underService?.close()
  await display?.stop()
})

beforeEach(async () => {
  await openNewDocument(session, APP_PAGE)
})

const address = (server: Server, path: string) => `http://127.0.0.1:${(server.address() as AddressInfo).port}${path}`
const onSite = (path: string) => address(site, path)
const underTheService = (path: string) => address(underService, path)
const profileDir = () => join(shell.env.HOME, '..')

describe('clipboard', () => {
  it('copies from a click; an ungranted page in "main" reads nothing without a gesture', async () => {
    const copied = `copied ${Date.now()}`
    await session.executeScript(
      `const source = document.createElement('textarea')
       source.value = arguments[0]
       const button = document.createElement('button')
       button.id = 'e2e-copy'
       button.style.cssText = 'position:fixed;left:20px;top:20px;width:200px;height:60px;z-index:2147483647'
       button.addEventListener('click', () => {
         source.focus()
         source.select()
         window.__e2eCopied = document.execCommand('copy')
       })
       document.body.append(source, button)`,
      copied,
    )
    await session.click(await session.findElement('#e2e-copy'))
    expect(await session.executeScript('return window.__e2eCopied')).toBe(true)
    // The granted way to read it still works: the clipboard really holds the text.
    expect(await invoke(session, 'clipboard.read_text')).toEqual({ value: copied })

    await openNewDocument(session, onSite('/page'))
    const pasted = await session.executeAsyncScript(
      `const done = arguments[arguments.length - 1]
       const area = document.querySelector('textarea')
       area.focus()
       const command = document.execCommand('paste')
       navigator.clipboard.readText().then((text) => done([command, area.value, text]), () => done([command, area.value, null]))`,
    )
    expect(pasted).toEqual([false, '', null])
  })
})

// An attachment opened by the page's own script. Not through a link: the application sends
// web links to the user's browser.
const startDownload = () => session.executeScript('location.assign(arguments[0])', onSite('/file'))

describe('downloads', () => {
  const saveDialog = () => waitFor(() => shownWindow(display, SAVE_TITLE, shell.pid), 'the save dialog')

  it('asks with the save dialog, writes nothing before the answer, and a closed dialog cancels', async () => {
    await startDownload()
    const dialog = await saveDialog()
    expect(filesNamed(profileDir(), ATTACHMENT)).toEqual([])

    await requestClose(display, dialog)
    await waitFor(async () => (await mapState(display, dialog)) !== 'IsViewable' || undefined, 'the dialog to close')
    expect(filesNamed(profileDir(), ATTACHMENT)).toEqual([])
  })

  it('saves where the user chose', async () => {
    const chosen = join(shell.env.HOME, 'chosen.txt')
    await startDownload()
    const dialog = await saveDialog()
    await enterText(display, dialog, chosen)
    await waitFor(() => (existsSync(chosen) && readFileSync(chosen, 'utf8') === ATTACHMENT_BODY) || undefined, 'the file')
    expect(filesNamed(profileDir(), ATTACHMENT)).toEqual([])
  })
})

describe('navigation filter', () => {
  it('refuses a top-frame navigation into the unreachable service and keeps the page', async () => {
    await markDocument(session)
    await session.navigate(underTheService('/top')).catch(() => null)
    await waitFor(
      () => shellLog(shell).includes(`refused a navigation of window main to ${underTheService('/top')}`) || undefined,
      'the refusal in the log',
    )
    // The refused load may still show its address until it has ended.
    await waitFor(async () => (await session.currentUrl()) === APP_PAGE || undefined, 'the page address back')
    expect(await markedDocumentShown(session)).toBe(true)
  })

  it('leaves inner frames alone: a frame loads an address the filter would refuse at the top', async () => {
    // The stored pages' policy allows no outside frames: an outside site holds the frame.
    await openNewDocument(session, onSite('/frames'))
    const heard = await session.executeAsyncScript(
      `const done = arguments[arguments.length - 1]
       window.addEventListener('message', (event) => done(event.data))
       const frame = document.createElement('iframe')
       frame.src = arguments[0]
       document.body.append(frame)`,
      underTheService('/frame'),
    )
    expect(heard).toBe('framed')
  })
})

describe('custom scheme', () => {
  it.each([
    { url: 'app://localhost/team', served: true },
    { url: 'app://elsewhere/', served: false },
    { url: 'app://localhost.evil/', served: false },
  ])('$url: stored app served $served', async ({ url, served }) => {
    await markDocument(session)
    await session.navigate(url).catch(() => null)
    await waitFor(async () => (await newDocumentLoaded(session)) || undefined, 'a page')
    expect(await session.executeScript('return document.getElementById("app") !== null')).toBe(served)
  })
})

describe('hidden windows', () => {
  it('refuses a download from a window the user cannot see', async () => {
    const main = await waitFor(() => shownWindow(display, MAIN_TITLE, shell.pid), 'the main window')
    await requestClose(display, main)
    await waitFor(async () => (await mapState(display, main)) === 'IsUnMapped' || undefined, 'the main window to hide')
    await startDownload()
    await waitFor(() => shellLog(shell).includes('refused a download') || undefined, 'the refusal in the log')
    expect(await shownWindow(display, SAVE_TITLE, shell.pid)).toBeUndefined()
    expect(filesNamed(profileDir(), ATTACHMENT)).toEqual([])
  })
})
