// Every window of the shell is reachable by a WebDriver session: listed as a window handle,
// switched to, and scripted, with its own label in its page API object.
import { join, resolve } from 'node:path'
import { describe, expect, it } from 'vitest'
import { windowLabel } from './support/page_calls'
import { pageLoaded } from './support/page_probes'
import { APP_PAGE, startProfiled } from './support/shell'
import { useStage } from './support/stage'

const ROOT = resolve(import.meta.dirname, '..')
const TWO_WINDOW_SHELL = process.env.CV_TWO_WINDOW_SHELL ?? join(ROOT, 'build/two_window_shell')

const stage = useStage()

describe('a shell with two windows', () => {
  it('lists both to the driver, starts in the first and switches to each by its handle', async () => {
    const program = await startProfiled(stage.display, TWO_WINDOW_SHELL)
    try {
      const { session } = program
      await pageLoaded(session, APP_PAGE)
      expect(await windowLabel(session)).toBe('main')
      const first = await session.windowHandle()
      const handles = await session.windowHandles()
      expect(handles).toHaveLength(2)
      expect(handles).toContain(first)

      const labels: string[] = []
      for (const handle of [...handles.filter((h) => h !== first), first]) {
        await session.switchToWindow(handle)
        expect(await session.windowHandle()).toBe(handle)
        await pageLoaded(session, APP_PAGE)
        labels.push((await windowLabel(session))!)
      }
      expect(labels).toEqual(['second', 'main'])
    } finally {
      await program.stop()
    }
  })
})
