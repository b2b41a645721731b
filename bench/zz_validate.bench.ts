import { createServer } from 'node:http'
import { it } from 'vitest'
import { startDisplay } from '../e2e/support/display'
import { makeProfile } from '../e2e/support/profile'
import { startDriver } from '../e2e/support/webdriver'
import { BARE_BINARY } from './support/programs'
import { median, percentile } from './support/summary'

const CLOCK_FINE = `
  const fine = () => performance.now()
  const now = () => Math.floor(fine())
  const nextTick = () => { const last = now(); let spins = 0; let time; while ((time = now()) === last) spins++; return { time, spins } }
  const calibrate = () => { const rates = []; for (let i = 0; i < 41; i++) { nextTick(); rates.push(nextTick().spins) } rates.sort((a, b) => a - b); return rates[rates.length >> 1] }
  const timed = async (count) => {
    const spinsPerMs = calibrate()
    const times = [], fines = []
    let start = nextTick().time
    for (let i = 0; i < count; i++) {
      const f0 = fine()
      await call()
      const f1 = fine()
      const end = nextTick()
      times.push(end.time - start - end.spins / spinsPerMs)
      fines.push(f1 - f0)
      start = end.time
    }
    return { times, fines, spinsPerMs, iso: crossOriginIsolated }
  }`

it('validate', async () => {
  const server = createServer((_q, r) => {
    r.writeHead(200, { 'content-type': 'text/html', 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' })
    r.end('<title>x</title><p>x</p>')
  })
  await new Promise<void>((d) => server.listen(0, '127.0.0.1', d))
  const url = `http://127.0.0.1:${(server.address() as { port: number }).port}/`
  const display = await startDisplay()
  const profile = makeProfile()
  const driven = await startDriver({ binary: BARE_BINARY, args: [url], env: { ...display.env, ...profile.env } })
  await new Promise((d) => setTimeout(d, 1000))
  for (let round = 0; round < 3; round++) {
    const r = await driven.session.executeAsyncScript<any>(`
      const [done] = arguments
      const call = () => window.webkit.messageHandlers.echo.postMessage('x')
      ${CLOCK_FINE}
      ;(async () => { await timed(200); done(await timed(1000)) })().catch((e) => done({ error: String(e) }))`)
    if (r.error) throw new Error(r.error)
    const us = (xs: number[]) => `median ${(median(xs) * 1000).toFixed(1)} p99 ${(percentile(xs, 99) * 1000).toFixed(1)} p10 ${(percentile(xs, 10) * 1000).toFixed(1)} mean ${((xs.reduce((a, b) => a + b, 0) / xs.length) * 1000).toFixed(1)}`
    console.log(`iso=${r.iso} spinsPerMs=${r.spinsPerMs}\n interp: ${us(r.times)}\n fine:   ${us(r.fines)}`)
  }
  await driven.stop()
  profile.remove()
  await display.stop()
  server.close()
})
