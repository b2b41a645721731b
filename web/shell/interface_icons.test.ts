// Interface icons are drawn from the SVG icon package: an emoji or a symbol character shows
// as an empty box on a desktop without a font that has it.
import { readdirSync, readFileSync } from 'node:fs'
import { join, relative } from 'node:path'
import { describe, expect, it } from 'vitest'

const WEB = join(import.meta.dirname, '..')
// Pictographs, and the arrow, technical, geometric and dingbat blocks that icon glyphs come from.
const SYMBOL = /[\p{Extended_Pictographic}\u{2190}-\u{21FF}\u{2300}-\u{23FF}\u{25A0}-\u{27FF}\u{2900}-\u{297F}\u{2B00}-\u{2BFF}\u{FE0F}]/gu

function pages(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name)
    if (entry.isDirectory()) return pages(path)
    return /\.(vue|html|ts)$/.test(entry.name) && !entry.name.endsWith('.test.ts') ? [path] : []
  })
}

describe('interface icons', () => {
  it('no page, component, document or text table holds an emoji or symbol character', () => {
    const found = pages(WEB).flatMap((path) =>
      readFileSync(path, 'utf8')
        .split('\n')
        .flatMap((line, at) => [...line.matchAll(SYMBOL)].map(([glyph]) => `${relative(WEB, path)}:${at + 1} ${glyph}`)),
    )
    expect(found).toEqual([])
  })
})
