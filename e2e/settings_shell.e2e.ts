// The settings dialog in the real shell, embedded mode, signed in against the real service:
// the tray's 设置 item opens it, and its autostart switch writes the desktop session's
// autostart entry under the shell's own XDG config folder and removes it again.
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { expect, it } from 'vitest'
import { elementShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { signedInShell } from './support/signed_in_shell'
import { useStage } from './support/stage'

const stage = useStage()

const clickButton = (text: string) =>
  `[...document.querySelectorAll('button')].find((button) => button.textContent.trim() === ${JSON.stringify(text)}).click()`

it("opens the settings on the tray's 设置 item and switches start with the desktop session", async () => {
  const { shell, session, tray } = await signedInShell(stage, '/trade')
  // The profile's XDG_CONFIG_HOME is a folder of this test alone.
  const entry = join(shell.env.XDG_CONFIG_HOME, 'autostart', 'com.corvel.lab.desktop')
  expect(existsSync(entry)).toBe(false)

  await tray.click('设置')
  await elementShown(session, '[data-test=settings-dialog]', 'the settings dialog')
  expect(await session.text('.wf-dialog__title')).toBe('软件设置')

  await session.executeScript(clickButton('通用'))
  await elementShown(session, '[data-test=autostart]', 'the autostart switch')
  expect(await session.executeScript('return document.querySelector("[data-test=autostart]").getAttribute("aria-checked")')).toBe('false')

  await session.executeScript('document.querySelector("[data-test=autostart]").click()')
  await waitFor(() => (existsSync(entry) ? true : undefined), 'the autostart entry to be written')
  expect(readFileSync(entry, 'utf8')).toMatch(/^Exec=".*corvel-lab"$/m)
  await waitFor(
    async () =>
      (await session.executeScript('return document.querySelector("[data-test=autostart]").getAttribute("aria-checked")')) === 'true'
        ? true
        : undefined,
    'the switch to show it on',
  )

  await session.executeScript('document.querySelector("[data-test=autostart]").click()')
  await waitFor(() => (existsSync(entry) ? undefined : true), 'the autostart entry to be removed')
})
