// The first load of the relic table: the answer of "/api/relics" as plain JSON, gzip and
// brotli, from the real service with the build's seed. Prints the bytes on the wire, the time
// on loopback to the last byte with the client's decoding (the service's very first answer in
// a coding, which builds and compresses the answer it then keeps, and the median and p95 of
// the loads after it), and what the bytes alone would take on a slower link. Asserts only that
// every coding decodes to the same table.
import { request } from 'node:http'
import { brotliDecompressSync, gunzipSync } from 'node:zlib'
import { expect, it } from 'vitest'
import { startService } from '../e2e/support/service'
import { median, percentile } from './support/summary'

const LOADS = Number(process.env.BENCH_RELIC_LOADS ?? 30)
const LINK_MBIT = 20

interface Coding {
  label: string
  accept?: string
  decode: (body: Buffer) => Buffer
}

const CODINGS: Coding[] = [
  { label: 'plain', decode: (body) => body },
  { label: 'gzip', accept: 'gzip, deflate', decode: gunzipSync },
  { label: 'brotli', accept: 'gzip, deflate, br', decode: brotliDecompressSync },
]

interface Load {
  wireBytes: number
  ms: number
  text: string
}

// A fresh connection per load, as a page's first visit has; raw bytes, decoded by hand.
function load(origin: string, coding: Coding): Promise<Load> {
  const started = performance.now()
  return new Promise((done, fail) => {
    const headers: Record<string, string> = coding.accept ? { 'Accept-Encoding': coding.accept } : {}
    const req = request(`${origin}/api/relics`, { headers, agent: false }, (res) => {
      const chunks: Buffer[] = []
      res.on('data', (chunk: Buffer) => chunks.push(chunk))
      res.on('end', () => {
        const body = Buffer.concat(chunks)
        const text = coding.decode(body).toString('utf8')
        done({ wireBytes: body.length, ms: performance.now() - started, text })
      })
      res.on('error', fail)
    })
    req.on('error', fail)
    req.end()
  })
}

it(`first load of the relic table, ${LOADS} loads per coding`, async () => {
  const service = await startService()
  try {
    const tables = new Set<string>()
    const lines: string[] = []
    for (const coding of CODINGS) {
      const cold = await load(service.origin, coding)
      const runs: Load[] = []
      for (let i = 0; i < LOADS; i++) runs.push(await load(service.origin, coding))
      tables.add(runs[0].text)
      const bytes = runs[0].wireBytes
      const times = runs.map((run) => run.ms)
      const linkMs = (bytes * 8) / (LINK_MBIT * 1000)
      lines.push(
        `${coding.label.padEnd(7)} ${String(bytes).padStart(9)} bytes   loopback first ${cold.ms.toFixed(1).padStart(6)} ms` +
          `  median ${median(times).toFixed(1).padStart(6)} ms` +
          `  p95 ${percentile(times, 95).toFixed(1).padStart(6)} ms   bytes alone at ${LINK_MBIT} Mbit/s ${linkMs.toFixed(0).padStart(5)} ms`,
      )
    }
    console.log(`"/api/relics" first load (${service.origin})\n${lines.join('\n')}`)
    expect(tables.size).toBe(1)
    expect(JSON.parse([...tables][0]).data.length).toBeGreaterThan(700)
  } finally {
    await service.stop()
  }
})
