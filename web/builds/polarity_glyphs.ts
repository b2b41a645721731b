// Our drawings of the polarity symbols: filled shapes in a 50 × 50 box (52 × 52 for the two
// round ones), painted in the text colour by PolGlyph.

export interface GlyphShape {
  size: number
  paths: readonly string[]
}

const ring = (cx: number, cy: number, r: number) => `M${cx - r} ${cy} A${r} ${r} 0 1 0 ${cx + r} ${cy} A${r} ${r} 0 1 0 ${cx - r} ${cy} Z`

export const POLARITY_GLYPHS: Readonly<Record<string, GlyphShape>> = {
  madurai: { size: 50, paths: ['M7 8 H18 L25 29 L32 8 H43 L30 43 H20 Z'] },
  vazarin: {
    size: 50,
    paths: [
      'M25 5 C35 14 41 23 41 31 A16 16 0 0 1 9 31 C9 23 15 14 25 5 Z M25 17 C20 23 17 27 17 31 A8 8 0 0 0 33 31 C33 27 30 23 25 17 Z',
    ],
  },
  naramon: { size: 50, paths: ['M5 19 H45 V28 H5 Z', 'M16 33 H34 V38 H16 Z'] },
  zenurik: { size: 50, paths: ['M35 7 A19 19 0 1 0 35 43 A14 14 0 1 1 35 7 Z', 'M30 21 H39 V29 H30 Z'] },
  unairu: { size: 50, paths: ['M25 4 L43 21 L33 46 H17 L7 21 Z M25 14 L16 23 L25 34 L34 23 Z'] },
  penjaga: { size: 50, paths: ['M25 9 L45 14 L35 41 L25 31 Z', 'M25 9 L5 14 L15 41 L25 31 Z'] },
  umbra: {
    size: 52,
    paths: ['M9 6 H18 V29 A8 8 0 0 0 34 29 V6 H43 V29 A17 17 0 0 1 9 29 Z', 'M21 47 L26 42 L31 47 L26 52 Z', 'M23 6 H29 V21 H23 Z'],
  },
  any: { size: 52, paths: [`${ring(26, 26, 23)} ${ring(26, 26, 17)}`, ring(26, 26, 7)] },
}

export function polarityGlyph(key: string | undefined): GlyphShape | undefined {
  const lower = (key ?? '').toLowerCase()
  return Object.hasOwn(POLARITY_GLYPHS, lower) ? POLARITY_GLYPHS[lower] : undefined
}
