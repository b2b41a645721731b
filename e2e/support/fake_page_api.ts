// The recording stand-in for the shell's page API object, installed in a Chromium page.
import type { Page } from 'playwright-core'
import { createFakePageApi, type FakeCall, type FakePageApiOptions } from '../../web/shell/bridge/fake_page_api'
import { PAGE_API_GLOBAL, PAGE_API_MEMBERS } from '../../web/shell/bridge/page_api'

/**
 * Installs the stand-in in every document of `page` whose path is `path`, before the page's
 * own scripts. The answer lists the calls of every such document, across navigations; the
 * document's stand-in itself is `window.__fakePageApi` (for `settle`).
 */
export async function installFakePageApi(page: Page, path: string, options: FakePageApiOptions): Promise<FakeCall[]> {
  const calls: FakeCall[] = []
  await page.exposeFunction('__fakePageApiRecord', (call: FakeCall) => {
    calls.push(call)
  })
  await page.addInitScript(`(() => {
    if (location.pathname !== ${JSON.stringify(path)}) return
    // Plain data only crosses to the test: a listener's handler does not.
    const record = (call) => window.__fakePageApiRecord(JSON.parse(JSON.stringify(call)))
    const fake = (${createFakePageApi.toString()})(${JSON.stringify(options)}, ${JSON.stringify(PAGE_API_MEMBERS)}, record)
    window[${JSON.stringify(PAGE_API_GLOBAL)}] = fake.api
    window.__fakePageApi = fake
  })()`)
  return calls
}
