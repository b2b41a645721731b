// A throw-away home for one program under test: its own settings, data, caches and
// single-instance name, so no two tests ever share state.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

export interface Profile {
  dir: string
  env: Record<string, string>
  remove(): void
}

let made = 0

export function makeProfile(): Profile {
  const dir = mkdtempSync(join(tmpdir(), 'corvel-e2e-home-'))
  const sub = (name: string) => {
    const path = join(dir, name)
    mkdirSync(path, { mode: 0o700 })
    return path
  }
  made += 1
  return {
    dir,
    env: {
      HOME: sub('home'),
      XDG_CONFIG_HOME: sub('config'),
      XDG_DATA_HOME: sub('data'),
      XDG_CACHE_HOME: sub('cache'),
      XDG_RUNTIME_DIR: sub('runtime'),
      // Otherwise the web profile sits beside the executable, shared by every test.
      WEBVIEW2_USER_DATA_FOLDER: sub('webview'),
      CV_INSTANCE: `e2e-${process.pid}-${made}-${Date.now().toString(36)}`,
    },
    remove: () => rmSync(dir, { recursive: true, force: true }),
  }
}
