// Every colour the pages draw with comes from the theme: a variable the theme does not define
// falls back to nothing (or to a colour fixed for one theme), and the light theme never
// reaches the element that uses it.
import { readdirSync, readFileSync } from 'node:fs'
import { join, relative } from 'node:path'
import { describe, expect, it } from 'vitest'

const WEB = join(import.meta.dirname, '..')
const THEME = readFileSync(join(import.meta.dirname, 'theme.css'), 'utf8')
// The snip overlay draws over a picture of the whole desktop, in one look whatever the theme.
const OWN_LOOK = new Set(['shell/snip/SnipOverlay.vue'])

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name)
    if (entry.isDirectory()) return sources(path)
    return /\.(vue|css|ts)$/.test(entry.name) && !entry.name.endsWith('.test.ts') ? [path] : []
  })
}
const files = sources(WEB).map((path) => ({ name: relative(WEB, path), text: readFileSync(path, 'utf8') }))

function block(selector: string): Map<string, string> {
  const start = THEME.indexOf(`${selector} {`)
  if (start < 0) throw new Error(`theme.css has no ${selector} block`)
  const body = THEME.slice(THEME.indexOf('{', start) + 1, THEME.indexOf('}', start))
  return new Map([...body.matchAll(/(--[\w-]+)\s*:\s*([^;]+);/g)].map(([, name, value]) => [name, value.trim()]))
}
const dark = block(':root')
const light = block(":root[data-theme='light']")

const isColour = (value: string) => /#[0-9a-f]{3,8}\b|rgba?\(/i.test(value)
// Custom properties a file sets on its own elements (in a style rule or a style binding); a
// shared stylesheet reads those that components bind on the elements it styles.
const setIn = (text: string) => new Set([...text.matchAll(/(?:^|[\s{;'"])(--[\w-]+)['"]?\s*:/g)].map((m) => m[1]))
const bound = new Set(files.flatMap(({ text }) => [...text.matchAll(/'(--[\w-]+)':/g)].map((m) => m[1])))
const uses = files.flatMap(({ name, text }) => {
  const own = setIn(text)
  const sets = (variable: string) => own.has(variable) || (name.endsWith('.css') && bound.has(variable))
  return [...text.matchAll(/var\((--[\w-]+)\s*(,[^)]*)?\)/g)].map(([, variable, fallback]) => ({
    name,
    variable,
    fallback,
    own: sets(variable),
  }))
})

describe('theme palette', () => {
  it('defines every colour of the dark theme for the light theme too, and nothing the dark one lacks', () => {
    const colours = [...dark].filter(([, value]) => isColour(value)).map(([name]) => name)
    expect(colours.filter((name) => !light.has(name))).toEqual([])
    expect([...light.keys()].filter((name) => !dark.has(name))).toEqual([])
  })

  it('defines every variable a page or component uses', () => {
    const undefinedUses = uses.filter(({ variable, own }) => !dark.has(variable) && !own)
    expect(undefinedUses.map(({ name, variable }) => `${name}: ${variable}`)).toEqual([])
  })

  it('gives no theme variable a fixed fallback, which would hide a missing definition', () => {
    const withFallback = uses.filter(({ variable, fallback }) => dark.has(variable) && fallback !== undefined)
    expect(withFallback.map(({ name, variable }) => `${name}: ${variable}`)).toEqual([])
  })

  it('leaves no fixed colour in the styles of pages and components', () => {
    const fixed = files
      .filter(({ name }) => /\.(vue|css)$/.test(name) && name !== 'shell/theme.css' && !OWN_LOOK.has(name))
      .flatMap(({ name, text }) => [...text.matchAll(/#[0-9a-f]{3,8}\b|rgba?\([^)]*\)/gi)].map(([colour]) => `${name}: ${colour}`))
    expect(fixed).toEqual([])
  })
})
