// The chat window of the real shell: built hidden at start, shown on a conversation by the
// main page's chat_open, told the conversation by event or moved onto the service's own
// chat page, open for chat_is_open only while it is shown, and built anew after a close by
// the system. Events its page emits carry its label to every listener.
import { describe, expect, it } from 'vitest'
import { answer, inPage, invoke, switchToWindow } from './support/page_calls'
import { pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE } from './support/shell'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'
import { requestClose, shownWindow } from './support/x11'

const CHAT_TITLE = '好友列表'
const STORED_CHAT_PAGE = 'app://localhost/chat.html'

// The local service's fixed port, which the built-in grants admit, is free in a network of
// the file's own. The file's shell shows the stored copy (embedded mode).
const LOCAL_SERVICE = '127.0.0.1:5173'
const stage = useStage({ privateNetwork: true, shell: { mode: 'embed', page: APP_PAGE } })

// Starts recording the events of that name the current page receives, whole.
async function recordEvents(session: Session, name: string): Promise<void> {
  const listening = await inPage(
    session,
    `window.__events = window.__events ?? {}
     window.__events[args[0]] = []
     await shell.event.listen(args[0], (e) => window.__events[args[0]].push(e))`,
    name,
  )
  expect(listening).toEqual({ value: null })
}

function events(session: Session, name: string): Promise<unknown[]> {
  return session.executeScript('return window.__events[arguments[0]]', name)
}

async function eventsWhenSome(session: Session, name: string, count = 1): Promise<unknown[]> {
  await waitFor(async () => (await events(session, name)).length >= count || undefined, `${count} ${name} events`)
  return events(session, name)
}

const recordSwitches = (session: Session) => recordEvents(session, 'chat-switch')

// The payloads of the "chat-switch" events seen; the shell's own events name no sender.
async function switches(session: Session): Promise<unknown[]> {
  const seen = (await events(session, 'chat-switch')) as { event: string; payload: unknown }[]
  for (const event of seen) expect(Object.keys(event)).toEqual(['event', 'payload'])
  return seen.map((event) => event.payload)
}

// By title alone: the file's shell is the only program on the display with a chat window.
const shownChat = () => shownWindow(stage.display, CHAT_TITLE)

describe('the chat window', () => {
  it('opens on the asked conversation by event in embedded mode and is open only while shown', async () => {
    const { session } = stage
    // Built, but never shown yet.
    expect(await shownChat()).toBeUndefined()
    await switchToWindow(session, 'chat')
    await pageLoaded(session, STORED_CHAT_PAGE)
    await recordSwitches(session)

    await switchToWindow(session, 'main')
    expect(await answer(session, 'chat_is_open', { fid: 'ab-12' })).toBe(false)
    expect(await invoke(session, 'chat_open', { fid: 'ab_12' })).toEqual({ error: 'bad fid' })
    expect(await shownChat()).toBeUndefined()
    expect(await answer(session, 'chat_open', { fid: 'ab-12', view: null })).toBeNull()
    await waitFor(shownChat, 'the chat window to show')
    expect(await answer(session, 'chat_is_open', { fid: 'ab-12' })).toBe(true)
    expect(await answer(session, 'chat_is_open', { fid: 'AB-12' })).toBe(false)

    await switchToWindow(session, 'chat')
    await eventsWhenSome(session, 'chat-switch')
    expect(await switches(session)).toEqual([{ fid: 'ab-12', view: null }])
    expect(await session.currentUrl()).toBe(STORED_CHAT_PAGE)
    // The page's own close button only hides its window.
    expect(await answer(session, 'window.hide')).toBeNull()

    await switchToWindow(session, 'main')
    expect(await answer(session, 'chat_is_open', { fid: 'ab-12' })).toBe(false)
    expect(await answer(session, 'chat_open', { fid: 'ab-12', view: 'friends' })).toBeNull()
    expect(await answer(session, 'chat_is_open', { fid: 'ab-12' })).toBe(true)
    // Another conversation opened inside the chat window.
    expect(await answer(session, 'chat_active', { fid: 'cd-34' })).toBeNull()
    expect(await answer(session, 'chat_is_open', { fid: 'ab-12' })).toBe(false)
    expect(await answer(session, 'chat_is_open', { fid: 'cd-34' })).toBe(true)
  })

  it('is destroyed by a close through the system and built anew by the next chat_open', async () => {
    const { session } = stage
    await switchToWindow(session, 'main')
    await answer(session, 'chat_open', { fid: '', view: 'friends' })
    const shown = await waitFor(shownChat, 'the chat window to show')
    await requestClose(stage.display, shown)
    await waitFor(async () => (await shownChat()) === undefined || undefined, 'the chat window to go')
    await switchToWindow(session, 'main')
    expect(await answer(session, 'chat_is_open', { fid: '' })).toBe(false)
    expect(await invoke(session, 'chat_set_topmost', { on: true })).toEqual({ error: 'no chat window' })

    expect(await answer(session, 'chat_open', { fid: '', view: 'friends' })).toBeNull()
    await waitFor(shownChat, 'the new chat window to show')
    expect(await answer(session, 'chat_is_open', { fid: '' })).toBe(true)
    expect(await answer(session, 'chat_set_topmost', { on: true })).toBeNull()
    await switchToWindow(session, 'chat')
    await pageLoaded(session, STORED_CHAT_PAGE)
    expect(await answer(session, 'window.is_always_on_top')).toBe(true)
  })

  it('moves onto the service chat page once the main window shows the service, then switches by event', async () => {
    const service = await stage.startService(LOCAL_SERVICE)
    const { session } = await stage.launch({ mode: 'thin' })
    await pageLoaded(session, `${service.origin}/`)
    expect(await answer(session, 'chat_open', { fid: '', view: 'friends' })).toBeNull()

    const onService = `${service.origin}/chat.html?view=friends`
    await switchToWindow(session, 'chat')
    await pageLoaded(session, onService)
    await recordSwitches(session)

    await switchToWindow(session, 'main')
    expect(await answer(session, 'chat_open', { fid: 'ab-12', view: 'Friends' })).toBeNull()
    await switchToWindow(session, 'chat')
    await eventsWhenSome(session, 'chat-switch')
    expect(await switches(session)).toEqual([{ fid: 'ab-12', view: 'Friends' }])
    expect(await session.currentUrl()).toBe(onService)
  })
})

describe('events between the main and the chat window', () => {
  it('reach every listener with the label of the window whose page sent them', async () => {
    const { session } = stage
    await switchToWindow(session, 'chat')
    await pageLoaded(session, STORED_CHAT_PAGE)
    await recordEvents(session, 'e2e-relay')
    await switchToWindow(session, 'main')
    await recordEvents(session, 'e2e-relay')

    // The chat page asks; the main page answers that window alone. A sender named among the
    // arguments is not the sender.
    await switchToWindow(session, 'chat')
    expect(await inPage(session, "return shell.event.emit('e2e-relay', { id: 'r1' })")).toEqual({ value: null })
    await switchToWindow(session, 'main')
    expect(await eventsWhenSome(session, 'e2e-relay')).toEqual([{ event: 'e2e-relay', payload: { id: 'r1' }, source: 'chat' }])
    expect(await inPage(session, "return shell.event.emitTo('chat', 'e2e-relay', { id: 'r1', ok: true })")).toEqual({ value: null })
    expect(await invoke(session, 'event.emit_to', { target: 'chat', event: 'e2e-relay', payload: 'forged', source: 'chat' })).toEqual({
      value: null,
    })

    await switchToWindow(session, 'chat')
    expect(await eventsWhenSome(session, 'e2e-relay', 3)).toEqual([
      { event: 'e2e-relay', payload: { id: 'r1' }, source: 'chat' },
      { event: 'e2e-relay', payload: { id: 'r1', ok: true }, source: 'main' },
      { event: 'e2e-relay', payload: 'forged', source: 'main' },
    ])
  })
})
