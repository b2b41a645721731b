// The two programs the benchmarks compare, and the built files they need.
import { existsSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { WEB_DIR } from '../../e2e/support/service'
import { SHELL_BINARY } from '../../e2e/support/shell'
import type { Program } from './launch'

const ROOT = resolve(import.meta.dirname, '../..')
export const BARE_BINARY = process.env.CV_BARE_WEBVIEW ?? join(ROOT, 'build/bare_webview')

// A missing build would otherwise show up as a spawn error deep inside the first run.
export function requireBuilt(): void {
  for (const needed of [SHELL_BINARY, BARE_BINARY, join(WEB_DIR, 'index.html')]) {
    if (!existsSync(needed)) throw new Error(`missing ${needed}: run make bench (it builds first)`)
  }
}

/** The shell on its stored pages, started once the named windows have loaded their pages. */
export function shellProgram(windows: string[]): Program {
  return {
    name: 'corvel-lab',
    binary: SHELL_BINARY,
    args: [],
    // The shell's debug log, copied to stderr, names every finished page load.
    env: { CV_SHELL_MODE: 'embed', CV_LOG_STDERR: 'debug' },
    loadReport: { stream: 'stderr', contains: '[webview][DEBUG] page loaded in ', count: windows.length },
  }
}

/** The plain program on the same page, with `views` views sharing one web process. */
export function bareProgram(pageUrl: string, views: number): Program {
  return {
    name: 'bare_webview',
    binary: BARE_BINARY,
    args: [pageUrl],
    env: { CV_BENCH_LOG_LOAD: '1', CV_BENCH_VIEWS: String(views) },
    loadReport: { stream: 'stdout', contains: 'page-loaded', count: views },
  }
}
