// Another player over the service's HTTP interface, with a session cookie of their own: each
// call answers the service's JSON reply.
import { signUp } from './outbox'
import type { RunningService } from './service'

export type PlayerPost = (path: string, body?: object) => Promise<Record<string, unknown>>

export async function otherPlayer(service: RunningService, username = 'Guest_Two'): Promise<PlayerPost> {
  const email = `${username.toLowerCase()}.${Date.now()}@example.com`
  await signUp(service, email, username, 'guest-secret')
  let cookie = ''
  const post = async (path: string, body: object = {}) => {
    const answer = await fetch(`${service.origin}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Cookie: cookie },
      body: JSON.stringify(body),
    })
    if (!answer.ok) throw new Error(`${path} answered ${answer.status}: ${await answer.text()}`)
    cookie = answer.headers.getSetCookie()[0]?.split(';')[0] ?? cookie
    const reply = await answer.text()
    return reply ? JSON.parse(reply) : {}
  }
  await post('/api/auth/login', { email, password: 'guest-secret' })
  return post
}
