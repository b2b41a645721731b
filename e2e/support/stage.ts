// What an end-to-end file stands on: a private display, the real service and a shell under
// the driver for the whole file when it asks, shells and services for a single test, and a
// private network for files that need the fixed local-service port. Registers its own set-up
// and tear-down; everything started is stopped in reverse order.
import { afterAll, afterEach, beforeAll } from 'vitest'
import { startDisplay, type Display } from './display'
import { startPrivateNetwork, type PrivateNetwork } from './network'
import { pageLoaded } from './page_probes'
import { startService, type RunningService } from './service'
import { startShell, type RunningShell, type ShellMode } from './shell'
import type { Session } from './webdriver'

export interface ShellLaunch {
  mode: ShellMode
  env?: Record<string, string>
  /** Ready once the window shows this page. */
  page?: string
}

export interface StageOptions {
  /** A display for the shell; off for files that drive only Chromium. */
  display?: boolean
  /** Every service and shell of the file runs in its own network namespace. */
  privateNetwork?: boolean
  /** The real service on a free loopback port, for the whole file. */
  service?: boolean
  /** The file's service accepts moves of its clock (test_clock.ts). */
  testClock?: boolean
  /** The file's service seeds the administrator account (admin@corvel.local) with this password. */
  adminPassword?: string
  /** One shell for the whole file; `env` may use what the stage started before it. */
  shell?: Omit<ShellLaunch, 'env'> & { env?: (stage: Stage) => Record<string, string> }
}

export interface Stage {
  display: Display
  network: PrivateNetwork | undefined
  service: RunningService
  shell: RunningShell
  /** The file shell's session. */
  session: Session
  /** A shell for the current test only. */
  launch(options: ShellLaunch): Promise<RunningShell>
  /** A service for the current test only; `listen` as HOST:PORT. */
  startService(listen?: string): Promise<RunningService>
  /** Stops something the test started, after what the test starts later. */
  own(stop: () => Promise<void>): void
}

type Stop = () => Promise<void>

async function stopAll(stops: Stop[]): Promise<void> {
  let first: unknown
  for (const stop of stops.splice(0).reverse()) {
    await stop().catch((error: unknown) => (first ??= error))
  }
  if (first) throw first
}

export function useStage(options: StageOptions = {}): Stage {
  const forFile: Stop[] = []
  const forTest: Stop[] = []

  async function shellOn(stops: Stop[], { mode, env = {}, page }: ShellLaunch): Promise<RunningShell> {
    const shell = await startShell({ display: stage.display, mode, env, network: stage.network })
    stops.push(shell.stop)
    if (page) await pageLoaded(shell.session, page)
    return shell
  }

  async function serviceOn(stops: Stop[], listen?: string, testClock = false, adminPassword?: string): Promise<RunningService> {
    const service = await startService({ listen, network: stage.network, testClock, adminPassword })
    stops.push(service.stop)
    return service
  }

  const stage = {
    network: undefined,
    launch: (launch: ShellLaunch) => shellOn(forTest, launch),
    startService: (listen?: string) => serviceOn(forTest, listen),
    own: (stop: Stop) => forTest.push(stop),
  } as unknown as Stage

  beforeAll(async () => {
    if (options.privateNetwork) {
      stage.network = await startPrivateNetwork()
      forFile.push(stage.network.stop)
    }
    if (options.display !== false) {
      stage.display = await startDisplay()
      forFile.push(stage.display.stop)
    }
    if (options.service) stage.service = await serviceOn(forFile, undefined, options.testClock, options.adminPassword)
    if (options.shell) {
      const { env, ...launch } = options.shell
      stage.shell = await shellOn(forFile, { ...launch, env: env?.(stage) })
      stage.session = stage.shell.session
    }
  })
  afterEach(() => stopAll(forTest))
  afterAll(() => stopAll(forFile))
  return stage
}
