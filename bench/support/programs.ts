// The two programs the benchmarks compare, and the built files they need.
import { existsSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { WEB_DIR } from '../../e2e/support/service'
import { SHELL_BINARY } from '../../e2e/support/shell'

const ROOT = resolve(import.meta.dirname, '../..')
export const BARE_BINARY = process.env.CV_BARE_WEBVIEW ?? join(ROOT, 'build/bare_webview')

// A missing build would otherwise show up as a spawn error deep inside the first run.
export function requireBuilt(): void {
  for (const needed of [SHELL_BINARY, BARE_BINARY, join(WEB_DIR, 'index.html')]) {
    if (!existsSync(needed)) throw new Error(`missing ${needed}: run make bench (it builds first)`)
  }
}
