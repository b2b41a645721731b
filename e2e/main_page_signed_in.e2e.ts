// The main page in the real shell, embedded mode, signed in against the real service, with
// its tray seen over a private session bus as a desktop's panel sees it: the tray's 通知 item
// opens the notification panel and counts what waits there, and its room entry follows the
// room the page is in.
import { describe, expect, it } from 'vitest'
import { createRoomThroughPage } from './support/main_page'
import { otherPlayer } from './support/other_player'
import { elementShown, textShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { signedInShell } from './support/signed_in_shell'
import { useStage } from './support/stage'
import type { TrayMenuEntry, TrayWatcher } from './support/tray'

const stage = useStage()

// Second after 显示主窗口, separators aside.
const ROOM_ENTRY_INDEX = 1

async function roomEntry(tray: TrayWatcher): Promise<Pick<TrayMenuEntry, 'label' | 'enabled'>> {
  const { label, enabled } = (await tray.menu()).filter((entry) => entry.type !== 'separator')[ROOM_ENTRY_INDEX]
  return { label, enabled }
}

describe('main page signed in through the service', () => {
  it("opens the notification panel on the tray's 通知 item", async () => {
    const { session, tray } = await signedInShell(stage, '/trade')
    await elementShown(session, '.notify__bell', 'the bell of a signed-in user')

    await tray.click('通知')
    // The panel may open on the page still fading in after signing in.
    await textShown(session, '.notify__head strong', '通知', 'the notification panel')
  })

  it("counts an incoming friend request on the tray's 通知 item", async () => {
    const { service, session, tray } = await signedInShell(stage, '/trade')
    await elementShown(session, '.notify__bell', 'the bell of a signed-in user')
    const notifyEntry = async () => (await tray.menu()).find((entry) => entry.label.startsWith('通知'))?.label
    expect(await notifyEntry()).toBe('通知')

    const asker = await otherPlayer(service, 'Asker_One')
    await asker('/api/friends/request', { username: 'Tray_Pilot' })
    await waitFor(async () => ((await notifyEntry()) === '通知（未读 1）' ? true : undefined), 'the tray to count the request')
  })

  it("names the room in the tray's room entry while the page is in it, and clears it on leaving", async () => {
    const { session, tray } = await signedInShell(stage, '/team')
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
