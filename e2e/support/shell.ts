// Programs under the driver, each in a fresh profile on a given display: the real shell
// above all.
import { existsSync, readFileSync } from 'node:fs'
import { join, resolve } from 'node:path'
import type { Display } from './display'
import type { PrivateNetwork } from './network'
import { makeProfile } from './profile'
import { startDriver, type Session } from './webdriver'

const ROOT = resolve(import.meta.dirname, '../..')
export const SHELL_BINARY = process.env.CV_SHELL_BINARY ?? join(ROOT, 'build/corvel-lab')
export const MAIN_TITLE = '青梧工坊'
/** The stored application page and the boot page, as the shell's own origin serves them. */
export const APP_PAGE = 'app://localhost/'
export const BOOT_PAGE = 'app://localhost/boot.html'

export type ShellMode = 'embed' | 'thin'

export interface ShellOptions {
  display: Display
  /** 'embed' shows the stored app page; 'thin' starts on the boot page. */
  mode: ShellMode
  env?: Record<string, string>
  network?: PrivateNetwork
}

export interface ProfiledProgram {
  session: Session
  /** The environment the program runs with (without the driver's variable). */
  env: Record<string, string>
  pid: number | undefined
  stop(): Promise<void>
}

/** Any program under the driver, in a fresh profile on the display; stop() removes both. */
export async function startProfiled(
  display: Display,
  binary: string,
  args: string[] = [],
  env: Record<string, string> = {},
  network?: PrivateNetwork,
): Promise<ProfiledProgram> {
  const profile = makeProfile()
  const programEnv = { ...display.env, ...profile.env, ...env }
  try {
    const driven = await startDriver({ binary, args, env: programEnv, network })
    return {
      session: driven.session,
      env: programEnv,
      pid: driven.programPid(),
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

/** The text of the shell's log so far; empty before its first line. */
export function shellLog(shell: Pick<ProfiledProgram, 'env'>): string {
  const file = join(shell.env.XDG_DATA_HOME, 'com.corvel.lab', 'logs', 'corvel.log')
  return existsSync(file) ? readFileSync(file, 'utf8') : ''
}

/** A shell's environment serves a second start of it; its pid is always known. */
export type RunningShell = ProfiledProgram & { pid: number }

export async function startShell({ display, mode, env = {}, network }: ShellOptions): Promise<RunningShell> {
  const program = await startProfiled(
    display,
    SHELL_BINARY,
    [],
    { ...(mode === 'embed' ? { CV_SHELL_MODE: 'embed' } : {}), ...env },
    network,
  )
  if (program.pid === undefined) {
    await program.stop()
    throw new Error('the shell is not running under the driver')
  }
  return { ...program, pid: program.pid }
}
