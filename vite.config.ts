import { execFile } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { promisify } from 'node:util'
import vue from '@vitejs/plugin-vue'
import { defineConfig, type Plugin } from 'vite'

// One identifier per build: the page compares it with "/build-stamp.json" of its origin.
const buildId = Date.now().toString(36)
const siteUrl = process.env.CV_SITE_URL ?? 'https://corvel.example/'

function buildStamp(): Plugin {
  return {
    name: 'build-stamp',
    apply: 'build',
    closeBundle() {
      const stamp = { v: buildId, t: Date.now() }
      writeFileSync(resolve(import.meta.dirname, 'dist/build-stamp.json'), JSON.stringify(stamp))
    },
  }
}

// Pages that must stay self-contained (the boot page's inline script) name build settings
// as placeholders in their HTML; "<" is escaped so a value cannot end the script.
function htmlSettings(values: Record<string, string>): Plugin {
  return {
    name: 'html-settings',
    transformIndexHtml(html) {
      return Object.entries(values).reduce(
        (text, [name, value]) => text.replaceAll(name, JSON.stringify(value).replaceAll('<', '\\u003c')),
        html,
      )
    },
  }
}

// Data made from the pinned game data package while the pages are built (and tested), each
// reaching the pages as a module of its own: "virtual:<name>" is what its script in
// service/data/ writes to standard output. Reading the package takes seconds, so each is made once per
// run, in a process of its own that leaves the server free to answer everything else meanwhile.
function generatedModule(name: string, script: string): Plugin {
  const id = `virtual:${name}`
  const generator = resolve(import.meta.dirname, 'service/data', script)
  let source: Promise<string> | undefined
  return {
    name,
    resolveId: (requested) => (requested === id ? `\0${id}` : undefined),
    load(resolved) {
      if (resolved !== `\0${id}`) return undefined
      source ??= promisify(execFile)(process.execPath, [generator], { maxBuffer: 64 << 20 }).then(
        ({ stdout }) => `export default ${stdout}`,
      )
      return source
    },
  }
}

export default defineConfig({
  root: 'web',
  base: '/',
  publicDir: 'public',
  plugins: [
    vue(),
    buildStamp(),
    htmlSettings({ __SITE_URL__: siteUrl }),
    generatedModule('mod-catalog', 'mod_catalog.mjs'),
    generatedModule('riven-weapons', 'riven_weapons.mjs'),
  ],
  define: {
    __BUILD_ID__: JSON.stringify(buildId),
    __SITE_URL__: JSON.stringify(siteUrl),
  },
  server: { host: '127.0.0.1', port: 5174, strictPort: true },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsDir: 'static',
    modulePreload: { polyfill: false },
    rollupOptions: {
      input: {
        main: resolve(import.meta.dirname, 'web/index.html'),
        boot: resolve(import.meta.dirname, 'web/boot.html'),
        chat: resolve(import.meta.dirname, 'web/chat.html'),
        notif: resolve(import.meta.dirname, 'web/notif.html'),
      },
      output: {
        entryFileNames: 'static/[name]-[hash].js',
        chunkFileNames: 'static/[name]-[hash].js',
        assetFileNames: 'static/[name]-[hash][extname]',
      },
    },
  },
  test: {
    include: ['**/*.test.ts'],
    environment: 'happy-dom',
  },
})
