// The page's own modules, bundled into one script that a test sends into a page of the real
// shell: the shell serves only the built pages, which keep their modules to themselves.
import { join } from 'node:path'
import { build, type Rolldown } from 'vite'

const ROOT = join(import.meta.dirname, '../..')

/** Script text that sets `window[global]` to the exports of the client under test. */
export async function clientBundle(global: string): Promise<string> {
  const output = await build({
    configFile: false,
    root: ROOT,
    logLevel: 'warn',
    define: {
      __SITE_URL__: JSON.stringify('https://corvel.example/'),
      'process.env.NODE_ENV': JSON.stringify('production'),
    },
    build: {
      write: false,
      minify: false,
      lib: { entry: join(ROOT, 'e2e/support/client_under_test.ts'), formats: ['iife'], name: 'clientUnderTest' },
    },
  })
  const [bundle] = (Array.isArray(output) ? output : [output]) as Rolldown.RolldownOutput[]
  return `${bundle.output[0].code}\nwindow[${JSON.stringify(global)}] = clientUnderTest`
}
