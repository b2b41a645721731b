// The real shell binary under the driver, in a fresh profile on a given display.
import { join, resolve } from 'node:path'
import type { Display } from './display'
import { makeProfile } from './profile'
import { startDriver, type Session } from './webdriver'

const ROOT = resolve(import.meta.dirname, '../..')
export const SHELL_BINARY = process.env.CV_SHELL_BINARY ?? join(ROOT, 'build/corvel-lab')
export const MAIN_TITLE = '青梧工坊'

export interface ShellOptions {
  display: Display
  /** 'embed' shows the stored app page; 'thin' starts on the boot page. */
  mode: 'embed' | 'thin'
  env?: Record<string, string>
}

export interface RunningShell {
  session: Session
  /** The environment the shell runs with (without the driver's variable): for a second start. */
  env: Record<string, string>
  pid: number
  stop(): Promise<void>
}

export async function startShell({ display, mode, env = {} }: ShellOptions): Promise<RunningShell> {
  const profile = makeProfile()
  const shellEnv = {
    ...display.env,
    ...profile.env,
    ...(mode === 'embed' ? { CV_SHELL_MODE: 'embed' } : {}),
    ...env,
  }
  try {
    const driven = await startDriver({ binary: SHELL_BINARY, env: shellEnv })
    const pid = driven.programPid()
    if (pid === undefined) {
      await driven.stop()
      throw new Error('the shell is not running under the driver')
    }
    return {
      session: driven.session,
      env: shellEnv,
      pid,
      async stop() {
        await driven.stop()
        profile.remove()
      },
    }
  } catch (error) {
    profile.remove()
    throw error
  }
}
