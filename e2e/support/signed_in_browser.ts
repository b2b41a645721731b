// A player in a browser of their own: a fresh account made the way a user makes one, signed
// in on the service's sign-in page, so the page holds the session cookie.
import { expect } from 'vitest'
import { openBrowser, type OpenBrowser } from './browser'
import { signUp } from './outbox'
import type { RunningService } from './service'

/** Another browser signed in to an account that exists already. */
export async function signInBrowser(service: RunningService, email: string, password: string): Promise<OpenBrowser> {
  const browser = await openBrowser()
  const { page } = browser
  await page.goto(`${service.origin}/login`)
  const status = await page.evaluate(
    async ([address, secret]) =>
      (
        await fetch('/api/auth/login', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ email: address, password: secret }),
        })
      ).status,
    [email, password],
  )
  expect(status).toBe(200)
  return browser
}

export async function signedInBrowser(service: RunningService, name: string, password: string): Promise<OpenBrowser> {
  const email = `${name.toLowerCase()}.${Date.now()}@example.com`
  await signUp(service, email, name, password)
  return signInBrowser(service, email, password)
}
