// What the main page does when the shell (or the tray, through DOM events) speaks to it:
// the clipboard watch on focus, the game's focus, the tray's room and notification items,
// clicked pop-up cards, and deep links. Every listener lives as long as the page.
import type { Router } from 'vue-router'
import { useAuthStore } from '../../account/auth'
import { socialApi } from '../../social/social_api'
import { useSocialStore } from '../../social/social_store'
import { useRoomStore } from '../../team/room_store'
import { clipboardWatchEnabled, createClipboardWatch } from '../clipboard/clipboard_watch'
import { listenShell, shellPlugin } from '../bridge/desktop'
import { SHELL_EVENTS, TRAY_PAGE_EVENTS } from '../bridge/events'
import { confirm, html, type SafeHtml } from '../kit/confirm'
import { cardLinkPath, deepLinkRoomCode, trayRoomCode } from '../clipboard/room_links'

function openRoom(router: Router, code: string | undefined) {
  if (code !== undefined) void router.push({ name: 'team-room', params: { code } })
}

function roomPrompt(code: string): SafeHtml {
  return html`检测到剪贴板里有房间码 <b class="num">${code}</b>，是否进入房间？`
}

export async function handleDeepLinks(router: Router): Promise<void> {
  const deepLink = await shellPlugin('deepLink')
  const handle = (urls: string[] | null) => openRoom(router, deepLinkRoomCode(urls))
  handle(await deepLink.getCurrent())
  await deepLink.onOpenUrl(handle)
}

export async function installMainListeners(router: Router): Promise<void> {
  const auth = useAuthStore()
  const social = useSocialStore()
  const room = useRoomStore()
  const watchClipboard = createClipboardWatch({
    enabled: () => clipboardWatchEnabled(),
    readText: async () => (await shellPlugin('clipboardManager')).readText(),
    ask: (code) => confirm('检测到房间码', roomPrompt(code)),
    open: (code) => openRoom(router, code),
    now: () => Date.now(),
  })
  const openRoomOf = (value: unknown) => openRoom(router, trayRoomCode(value))
  const openBell = () => {
    social.bellOpen = true
  }

  window.addEventListener(TRAY_PAGE_EVENTS.trayRoom, (event) => openRoomOf((event as CustomEvent).detail))
  window.addEventListener(TRAY_PAGE_EVENTS.openNotifications, openBell)
  await Promise.all([
    listenShell(SHELL_EVENTS.winFocus, () => void watchClipboard()),
    listenShell(SHELL_EVENTS.ingameChanged, ({ payload }) => {
      auth.inGame = Boolean(payload)
      // The held room hears of the game's focus at once, not at the next periodic beat.
      void room.beat()
      socialApi.setState(auth.inGame).catch(() => undefined)
    }),
    listenShell(TRAY_PAGE_EVENTS.trayRoom, ({ payload }) => openRoomOf(payload)),
    listenShell(TRAY_PAGE_EVENTS.openNotifications, openBell),
    listenShell(SHELL_EVENTS.notifNav, ({ payload }) => {
      const path = cardLinkPath(payload)
      if (path !== undefined) void router.push(path)
    }),
  ])
}
