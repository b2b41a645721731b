import { defineConfig } from 'vitest/config'

// End-to-end tests: real service over HTTP, real Chromium, the real shell under Xvfb.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
})
