// The main page in the real shell, embedded mode, signed in against the real service, with
// its tray seen over a private session bus as a desktop's panel sees it: the tray's 通知 item
// opens the notification panel, and its room entry follows the room the page is in.
import { describe, expect, it } from 'vitest'
import { createRoomThroughPage, sampleShown, signInThroughPage } from './support/main_page'
import { signUp } from './support/outbox'
import { elementShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { startSessionBus, startTrayWatcher, type TrayMenuEntry, type TrayWatcher } from './support/tray'
import type { Session } from './support/webdriver'
import { shownWindow } from './support/x11'

const stage = useStage()

// Second after 显示主窗口, separators aside.
const ROOM_ENTRY_INDEX = 1

// A user signed in through the page, the page at `next`, the tray on the watcher's bus.
async function signedInShell(next: string): Promise<{ session: Session; tray: TrayWatcher }> {
  const service = await stage.startService()
  const email = `tray.${Date.now()}@example.com`
  await signUp(service, email, 'Tray_Pilot', 'tray-secret')
  const bus = await startSessionBus()
  stage.own(bus.stop)
  const tray = await startTrayWatcher(bus)
  stage.own(tray.stop)
  const shell = await stage.launch({
    mode: 'embed',
    env: { CV_WEB_URL: `${service.origin}/`, DBUS_SESSION_BUS_ADDRESS: bus.address },
    page: APP_PAGE,
  })
  const { session } = shell
  await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')

  // The stored pages talk to the service the shell was pointed at from the start: nobody
  // types its address.
  await sampleShown(session)
  await signInThroughPage(session, email, 'tray-secret', next)
  return { session, tray }
}

async function roomEntry(tray: TrayWatcher): Promise<Pick<TrayMenuEntry, 'label' | 'enabled'>> {
  const { label, enabled } = (await tray.menu()).filter((entry) => entry.type !== 'separator')[ROOM_ENTRY_INDEX]
  return { label, enabled }
}

describe('main page signed in through the service', () => {
  it("opens the notification panel on the tray's 通知 item", async () => {
    const { session, tray } = await signedInShell('/trade')
    await elementShown(session, '.notify__bell', 'the bell of a signed-in user')

    await tray.click('通知')
    await elementShown(session, '.notify__panel', 'the notification panel')
    expect(await session.text('.notify__head strong')).toBe('通知')
  })

  it("names the room in the tray's room entry while the page is in it, and clears it on leaving", async () => {
    const { session, tray } = await signedInShell('/team')
    expect(await roomEntry(tray)).toEqual({ label: '当前房间', enabled: false })

    const code = await createRoomThroughPage(session, '光辉车')
    await waitFor(async () => ((await roomEntry(tray)).enabled ? true : undefined), 'the tray to name the room')
    expect(await roomEntry(tray)).toEqual({ label: `光辉车 · ${code}`, enabled: true })

    await session.executeScript("document.querySelector('[data-test=room-leave]').click()")
    await elementShown(session, '.wf-confirm__body', 'the leave confirmation')
    await session.executeScript(
      "[...document.querySelectorAll('button')].find((button) => button.textContent.trim() === '解散房间' && button.closest('.wf-dialog')).click()",
    )
    await waitFor(async () => ((await roomEntry(tray)).enabled ? undefined : true), 'the tray to clear the room')
    expect(await roomEntry(tray)).toEqual({ label: '当前房间', enabled: false })
  })
})
