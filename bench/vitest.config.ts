import { resolve } from 'node:path'
import { defineConfig } from 'vitest/config'

// Benchmarks: the real shell and the plain web-view program under Xvfb, one file at a time so
// no two measurements share the machine. They print numbers and assert no timings.
export default defineConfig({
  test: {
    root: resolve(import.meta.dirname, '..'),
    include: ['bench/**/*.bench.ts'],
    environment: 'node',
    testTimeout: 900_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    silent: false,
    reporters: ['verbose'],
  },
})
