// What every benchmark stands on: a display, the built page served over loopback HTTP for the
// plain program, and a service origin where nothing listens, so no program reaches a service
// while it is measured. Registers its own set-up and tear-down.
import { afterAll, beforeAll } from 'vitest'
import { startDisplay, type Display } from '../../e2e/support/display'
import { deadPort } from '../../e2e/support/service'
import { serveDist, type DistServer } from './dist_server'
import { requireBuilt } from './programs'

export interface Stage {
  display: Display
  dist: DistServer
  deadOrigin: string
}

export function useStage(): Stage {
  const stage = {} as Stage
  beforeAll(async () => {
    requireBuilt()
    stage.display = await startDisplay()
    stage.dist = await serveDist()
    stage.deadOrigin = `http://127.0.0.1:${await deadPort()}`
  })
  afterAll(async () => {
    await stage.dist?.stop()
    await stage.display?.stop()
  })
  return stage
}
