// Thin-shell mode end to end: the real shell starts on its stored boot page, finds the real
// service, hands the window over to the service's copy of the application, and with no
// service shows the failure view, from which the offline link opens the stored copy.
// Everything runs in a network of its own, so the local service's fixed port is free even
// while a developer's copy of the service holds it on this machine.
import { describe, expect, it } from 'vitest'
import { windowLabel } from './support/page_calls'
import { injectInlineScript, pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { deadPort } from './support/service'
import { APP_PAGE, BOOT_PAGE } from './support/shell'
import { useStage } from './support/stage'

const LOCAL_SERVICE = '127.0.0.1:5173'
const LANDING_HEADING = '开核桃之前，先看清每一种可能。'
// The boot page's budget is 15 s, checked after a probe and its retry gap have settled.
const FAILURE_WAIT_MS = 25_000

const stage = useStage({ privateNetwork: true })

describe('with the service up', () => {
  it('hands the boot page over to the service copy of the application', async () => {
    const service = await stage.startService()
    const { session } = await stage.launch({ mode: 'thin', env: { CV_WEB_URL: service.origin } })
    await pageLoaded(session, `${service.origin}/`)
    expect(await windowLabel(session)).toBe('main')
    expect(await session.executeScript('return document.title')).toBe('青梧工坊')
    // The page replaced the boot page: there is no way back to it.
    expect(await session.executeScript('return history.length')).toBe(1)
    // The app runs under the service's policy, which keeps out what it does not serve itself.
    await waitFor(
      async () => (await session.executeScript("return document.querySelector('.home h1')?.textContent")) === LANDING_HEADING || undefined,
      'the app to mount',
    )
    const injected = await injectInlineScript(session)
    expect(injected).toEqual({ ran: false, violation: expect.stringMatching(/^script-src/) })
  })

  it('finds the local service with no settings at all', async () => {
    await stage.startService(LOCAL_SERVICE)
    const { session } = await stage.launch({ mode: 'thin' })
    await pageLoaded(session, `http://${LOCAL_SERVICE}/`)
  })
})

describe('with the service down', () => {
  it('shows the failure view, whose offline link opens the stored copy', async () => {
    const { session } = await stage.launch({
      mode: 'thin',
      env: { CV_WEB_URL: `http://127.0.0.1:${await deadPort()}` },
      page: BOOT_PAGE,
    })
    await waitFor(
      async () => (await session.executeScript<string>('return document.body.className')) === 'is-fail' || undefined,
      'the failure view',
      FAILURE_WAIT_MS,
    )
    expect(await session.text('#retry')).toBe('重试')
    await session.executeScript("document.getElementById('offline').click()")
    await pageLoaded(session, APP_PAGE)
    expect(await windowLabel(session)).toBe('main')
  }, 40_000)
})
