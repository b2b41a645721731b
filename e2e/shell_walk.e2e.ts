// A player's walk through the real shell's windows in one sitting, signed in and in a room of
// the real service: room pop-ups while the main window is minimised and one of them clicked,
// the tray's items clicked through its menu, and the chat window opened, clicked, sent Esc and
// opened again. The shell lives through it and still answers.
import { expect, it } from 'vitest'
import { popupListening } from './support/notif_popup'
import { otherPlayer } from './support/other_player'
import { inPage } from './support/page_calls'
import { elementShown } from './support/page_probes'
import { alive, waitFor } from './support/processes'
import { createRoomThroughPage } from './support/main_page'
import { signedInShell, type SignedInShell } from './support/signed_in_shell'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'
import { clickAt, geometry, shownWindow, shownWindowsOf, xdotool } from './support/x11'

const CHAT_TITLE = '好友列表'

const stage = useStage()

// A real pointer click on the newest card, at the bottom of the pop-up: 10 px of padding below
// a card 88 px tall. Done once the pop-up page has had it.
async function clickNewestCard(session: Session, popupPage: string, popup: string): Promise<void> {
  const main = await session.windowHandle()
  await session.switchToWindow(popupPage)
  await waitFor(
    async () => (await session.executeScript<number>("return document.querySelectorAll('.card').length")) > 0 || undefined,
    'a card',
  )
  const at = await geometry(stage.display, popup)
  await clickAt(stage.display, at.x + at.width / 2, at.y + at.height - 10 - 44)
  await waitFor(async () => (await session.executeScript<number>('return window.__clicks')) > 0 || undefined, 'the pop-up to get the click')
  await session.switchToWindow(main)
}

function shownPopup({ shell, main }: SignedInShell): Promise<string> {
  return waitFor(async () => (await shownWindowsOf(stage.display, shell.pid)).find((window) => window !== main), 'a pop-up to show')
}

function shownChat({ shell }: SignedInShell): Promise<string> {
  return waitFor(() => shownWindow(stage.display, CHAT_TITLE, shell.pid), 'the chat window to show')
}

async function openChatFromTitleBar(session: Session): Promise<void> {
  await session.executeScript(`document.querySelector('button[aria-label="${CHAT_TITLE}"]').click()`)
}

it('lives through room pop-ups while minimised, the tray items and the chat window reopened', async () => {
  const walk = await signedInShell(stage, '/team')
  const { service, shell, session, tray, main } = walk
  const popupPage = await popupListening(session)
  const code = await createRoomThroughPage(session, '夜航车')

  await xdotool(stage.display, ['windowminimize', '--sync', main])
  await waitFor(
    async () => (await session.executeScript<string>('return document.visibilityState')) === 'hidden' || undefined,
    'the minimised page to be hidden',
  )
  const guest = await otherPlayer(service)
  await guest('/api/team/rooms/join', { code })
  // The page may learn of the newcomer from the snapshot its stream opens with rather than as
  // a change; once it shows them, its stream is live and the leave comes as one.
  await waitFor(
    async () => (await session.executeScript<string>('return document.body.textContent')).includes('Guest_Two') || undefined,
    'the page to show the other player',
  )
  await guest(`/api/team/rooms/${code}/leave`)
  await clickNewestCard(session, popupPage, await shownPopup(walk))

  for (const item of ['显示主窗口', '设置', '通知']) await tray.click(item)
  await elementShown(session, '.notify__panel', 'the notification panel')

  await openChatFromTitleBar(session)
  const chat = await shownChat(walk)
  const box = await geometry(stage.display, chat)
  await clickAt(stage.display, box.x + box.width / 2, box.y + box.height / 2)
  await xdotool(stage.display, ['windowactivate', '--sync', chat])
  await xdotool(stage.display, ['key', 'Escape'])
  await openChatFromTitleBar(session)
  await shownChat(walk)

  expect(alive(shell.pid)).toBe(true)
  expect(await inPage(session, 'return await shell.core.invoke("chat_is_open", { fid: "" })')).toEqual({ value: true })
})
