// The chat window as a signed-in player meets it in the real shell against the real service:
// opened from the main window's title bar on the friends view, a friend request accepted
// there, the conversation opened, a friend's message shown in it without a pop-up while the
// window shows, a pop-up for the next one once its own close button has hidden it, and the
// sign-in text once the main window signs out.
import { expect, it } from 'vitest'
import { cardsHanded, popupListening } from './support/notif_popup'
import { otherPlayer } from './support/other_player'
import { switchToWindow } from './support/page_calls'
import { clickElement } from './support/pointer'
import { waitFor } from './support/processes'
import { signedInShell, type SignedInShell } from './support/signed_in_shell'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'
import { mapState, shownWindow, shownWindowsOf, xdotool } from './support/x11'

const CHAT_TITLE = '好友列表'
const FRIEND = 'Chat_Buddy'
const SIGNED_OUT_TEXT = '未登录——请先在主窗登录'

const stage = useStage()

function shownChat({ shell }: SignedInShell): Promise<string> {
  return waitFor(() => shownWindow(stage.display, CHAT_TITLE, shell.pid), 'the chat window to show')
}

function texts(session: Session, css: string): Promise<string[]> {
  return session.executeScript('return [...document.querySelectorAll(arguments[0])].map((element) => element.textContent.trim())', css)
}

function textsWhen(session: Session, css: string, wanted: (seen: string[]) => boolean, what: string): Promise<string[]> {
  return waitFor(async () => {
    const seen = await texts(session, css)
    return wanted(seen) ? seen : undefined
  }, what)
}

const visibility = (session: Session) => session.executeScript<string>('return document.visibilityState')

it('lists the friend, shows their message in the open conversation without a pop-up, pops up once hidden, and follows sign-out', async () => {
  const signedIn = await signedInShell(stage, '/trade')
  const { service, session, shell, main } = signedIn
  const popupPage = await popupListening(session)
  const guest = await otherPlayer(service, FRIEND)
  const friendshipId = String((await guest('/api/friends/request', { username: 'Tray_Pilot' })).friendshipId)

  // The title bar's button opens the window on the friends view; the request waits there.
  await clickElement(stage.display, session, main, 'button[aria-label="好友列表"]')
  const chat = await shownChat(signedIn)
  await switchToWindow(session, 'chat')
  await clickElement(stage.display, session, chat, '[data-test=fv-tab-req]')
  await clickElement(stage.display, session, chat, '[data-test=fv-incoming] button', '接受')
  await clickElement(stage.display, session, chat, '[data-test=fv-tab-list]')
  await textsWhen(session, '[data-test=fv-friend-row] .fv-row__name', (names) => names.includes(FRIEND), 'the friend in the list')

  // The main window out of sight, where pop-ups are for; the chat window stays.
  await switchToWindow(session, 'main')
  await xdotool(stage.display, ['windowminimize', '--sync', main])
  await waitFor(async () => (await visibility(session)) === 'hidden' || undefined, 'the minimised main page to be hidden')
  expect(await shownWindowsOf(stage.display, shell.pid)).toEqual([chat])

  await switchToWindow(session, 'chat')
  await clickElement(stage.display, session, chat, '[data-test=fv-friend-row]', FRIEND)
  await textsWhen(session, '.chat-pane__name', (names) => names[0] === FRIEND, 'the conversation to open')
  await guest(`/api/friends/${friendshipId}/messages`, { body: '今晚打核桃吗' })
  await textsWhen(session, '[data-test=chat-bubble]', (bubbles) => bubbles.includes('今晚打核桃吗'), 'the message in the conversation')
  expect(await texts(session, '[data-test=conv-unread]')).toEqual([])

  // Its own close button hides the window; the next message is the pop-up's, and only it is.
  await clickElement(stage.display, session, chat, '[data-test=chat-hide]')
  await waitFor(async () => (await mapState(stage.display, chat)) === 'IsUnMapped' || undefined, 'the chat window to hide')
  await guest(`/api/friends/${friendshipId}/messages`, { body: '在吗' })
  await waitFor(async () => (await shownWindowsOf(stage.display, shell.pid)).length > 0 || undefined, 'a pop-up to show')
  await waitFor(async () => ((await cardsHanded(session, popupPage)).length > 0 ? true : undefined), 'a card')
  expect(await cardsHanded(session, popupPage)).toEqual([
    { title: `${FRIEND} 发来消息`, body: '在吗', kind: 'friend_msg', link: '/friends' },
  ])
  expect(await texts(session, '[data-test=conv-unread]')).toEqual(['1'])

  // Signing out in the main window reaches the hidden chat page, and it shows when opened.
  await xdotool(stage.display, ['windowactivate', '--sync', main])
  await switchToWindow(session, 'main')
  await clickElement(stage.display, session, main, '.account__button')
  await clickElement(stage.display, session, main, '[role=menuitem]', '退出登录')
  await switchToWindow(session, 'chat')
  await textsWhen(session, '[data-test=chat-blocked]', (shown) => shown[0] === SIGNED_OUT_TEXT, 'the sign-in text')
  expect(await texts(session, '[data-test=conv-row]')).toEqual([])
  await switchToWindow(session, 'main')
  await clickElement(stage.display, session, main, 'button[aria-label="好友列表"]')
  expect(await shownChat(signedIn)).toBe(chat)
  await switchToWindow(session, 'chat')
  expect(await texts(session, '[data-test=chat-blocked]')).toEqual([SIGNED_OUT_TEXT])
})
