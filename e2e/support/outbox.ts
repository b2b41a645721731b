// The codes the service mails: with no mail server, each message is a line of its log.
import type { RunningService } from './service'
import { waitFor } from './processes'

/** The newest six-digit code mailed to `email`. */
export function mailedCode(service: RunningService, email: string): Promise<string> {
  const line = new RegExp(`^outbox: to ${email.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}: [^\\n]*?(\\d{6})`, 'gm')
  return waitFor(() => [...service.log().matchAll(line)].at(-1)?.[1], `a code mailed to ${email}`)
}

/** A verified account made as a user would make it: register, then the mailed code. */
export async function signUp(service: RunningService, email: string, username: string, password: string): Promise<void> {
  const post = async (path: string, body: object) => {
    const answer = await fetch(`${service.origin}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    })
    if (!answer.ok) throw new Error(`${path} answered ${answer.status}: ${await answer.text()}`)
  }
  await post('/api/auth/register', { email, password, username })
  await post('/api/auth/verify', { email, code: await mailedCode(service, email) })
}
