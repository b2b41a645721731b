// Start-up cost of the shell against a plain web view showing the same page, under Xvfb:
// time from spawn to the first finished page load, and the memory (PSS) of the whole
// process tree, web and network processes included. Medians over fresh profiles.
//
//   node bench/start_bench.mjs [--runs N] [--settle MS]
import { spawn } from 'node:child_process'
import { createReadStream, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs'
import { createServer } from 'node:http'
import { tmpdir } from 'node:os'
import { extname, join, normalize, resolve } from 'node:path'
import { createInterface } from 'node:readline'
import { parseArgs } from 'node:util'

const ROOT = resolve(import.meta.dirname, '..')
const SHELL = process.env.CV_SHELL_BINARY ?? join(ROOT, 'build/corvel-lab')
const BARE = process.env.CV_BARE_WEBVIEW ?? join(ROOT, 'build/bare_webview')
const DIST = join(ROOT, 'dist')
const LOAD_WAIT_MS = 20_000
const STOP_WAIT_MS = 3_000

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: process.env.BENCH_RUNS ?? '7' },
    // Memory is read once the page has had this long to finish its own start-up work.
    settle: { type: 'string', default: '1500' },
  },
})
const RUNS = Number(options.runs)
const SETTLE_MS = Number(options.settle)

const sleep = (ms) => new Promise((done) => setTimeout(done, ms))

function statFields(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8')
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')
  } catch {
    return undefined
  }
}

const alive = (pid) => {
  const fields = statFields(pid)
  return fields !== undefined && fields[0] !== 'Z'
}

function tree(root) {
  const children = new Map()
  for (const entry of readdirSync('/proc')) {
    const fields = /^\d+$/.test(entry) ? statFields(Number(entry)) : undefined
    if (!fields) continue
    const parent = Number(fields[1])
    children.set(parent, [...(children.get(parent) ?? []), Number(entry)])
  }
  const found = [root]
  for (let i = 0; i < found.length; i++) found.push(...(children.get(found[i]) ?? []))
  return found.filter(alive)
}

function pssKiB(pid) {
  try {
    return Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0)
  } catch {
    return 0
  }
}

function signal(pid, name) {
  try {
    process.kill(pid, name)
  } catch {
    // already gone
  }
}

async function stopTree(pids) {
  for (const pid of pids) signal(pid, 'SIGTERM')
  const deadline = Date.now() + STOP_WAIT_MS
  while (pids.some(alive) && Date.now() < deadline) await sleep(20)
  for (const pid of pids.filter(alive)) signal(pid, 'SIGKILL')
}

async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  })
  const number = await new Promise((done, fail) => {
    let text = ''
    xvfb.once('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)))
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk
      if (text.includes('\n')) done(text.trim())
    })
  })
  return { display: `:${number}`, stop: () => stopTree([xvfb.pid]) }
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.json': 'application/json', '.svg': 'image/svg+xml', '.woff2': 'font/woff2' }

// The plain program gets the built pages over loopback HTTP: the pages use root-relative paths.
async function serveDist() {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '')
    const file = join(DIST, path.endsWith('/') ? `${path}index.html` : path)
    if (!file.startsWith(DIST) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end()
      return
    }
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' })
    createReadStream(file).pipe(response)
  })
  await new Promise((done) => server.listen(0, '127.0.0.1', done))
  return { origin: `http://127.0.0.1:${server.address().port}`, stop: () => server.close() }
}

async function measure(program, display, deadOrigin) {
  const home = mkdtempSync(join(tmpdir(), 'corvel-bench-'))
  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent',
    NO_AT_BRIDGE: '1',
    HOME: home,
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    CV_INSTANCE: `bench-${process.pid}-${Date.now()}`,
    CV_WEB_URL: deadOrigin,
    CV_BENCH_LOG_LOAD: '1',
    ...program.env,
  }
  const started = performance.now()
  const child = spawn(program.binary, program.args, { env, stdio: ['ignore', 'pipe', 'ignore'] })
  try {
    const loadedMs = await new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`${program.name}: no page load in ${LOAD_WAIT_MS} ms`)), LOAD_WAIT_MS)
      child.once('exit', (code) => fail(new Error(`${program.name} exited with ${code} before loading`)))
      createInterface({ input: child.stdout }).on('line', (line) => {
        if (!line.startsWith('page-loaded')) return
        clearTimeout(timer)
        done(performance.now() - started)
      })
    })
    await sleep(SETTLE_MS)
    const pids = tree(child.pid)
    const pssMiB = pids.reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024
    return { loadedMs, pssMiB, processes: pids.length }
  } finally {
    await stopTree(tree(child.pid))
    rmSync(home, { recursive: true, force: true })
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b)
  const mid = sorted.length >> 1
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}

async function main() {
  for (const needed of [SHELL, BARE, join(DIST, 'index.html')]) {
    if (!existsSync(needed)) throw new Error(`missing ${needed}: run make bench (it builds first)`)
  }
  const xvfb = await startXvfb()
  const dist = await serveDist()
  // Nothing listens on port 1: neither program reaches a service during the measurement.
  const deadOrigin = 'http://127.0.0.1:1'
  const programs = [
    { name: 'corvel-lab', binary: SHELL, args: [], env: { CV_SHELL_MODE: 'embed' } },
    { name: 'bare_webview', binary: BARE, args: [`${dist.origin}/index.html`], env: {} },
  ]
  const results = new Map(programs.map((p) => [p.name, []]))
  try {
    // One unrecorded start each, so both programs meet the same warm file cache.
    for (const program of programs) await measure(program, xvfb.display, deadOrigin)
    for (let run = 0; run < RUNS; run++) {
      for (const program of programs) {
        const sample = await measure(program, xvfb.display, deadOrigin)
        results.get(program.name).push(sample)
        process.stderr.write(`  ${program.name} run ${run + 1}: ${sample.loadedMs.toFixed(0)} ms, ${sample.pssMiB.toFixed(1)} MiB PSS in ${sample.processes} processes\n`)
      }
    }
  } finally {
    dist.stop()
    await xvfb.stop()
  }
  const summary = (name, key) => median(results.get(name).map((sample) => sample[key]))
  const row = (label, key, unit, digits) => {
    const shell = summary('corvel-lab', key)
    const bare = summary('bare_webview', key)
    console.log(`${label.padEnd(34)} corvel-lab ${shell.toFixed(digits).padStart(7)} ${unit}   bare_webview ${bare.toFixed(digits).padStart(7)} ${unit}   ratio ${(shell / bare).toFixed(2)}`)
  }
  console.log(`start-up benchmark, median of ${RUNS} runs (Xvfb, fresh profile each run)`)
  row('spawn to first page load', 'loadedMs', 'ms ', 0)
  row('process tree PSS after load', 'pssMiB', 'MiB', 1)
}

main().catch((error) => {
  console.error(error.message)
  process.exit(1)
})
