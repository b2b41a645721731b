// What a screenshot shows, roughly: enough to tell a painted page from a blank window, and
// what colour a region is.
import { execFile } from 'node:child_process'

function identify(png: Buffer, format: string): Promise<string> {
  return new Promise((done, fail) => {
    const child = execFile('identify', ['-format', format, 'png:-'], (error, stdout) => {
      if (error) fail(error)
      else done(stdout.trim())
    })
    child.stdin!.end(png)
  })
}

/** The number of distinct colours in a PNG: 1 for a blank window, many once text is drawn. */
export async function distinctColors(png: Buffer): Promise<number> {
  return Number(await identify(png, '%k'))
}

/** The pixel at (x, y) as "#RRGGBB". */
export async function pixelAt(png: Buffer, x: number, y: number): Promise<string> {
  return `#${(await identify(png, `%[hex:p{${x},${y}}]`)).slice(0, 6)}`
}

export interface PngFacts {
  width: number
  height: number
  colors: number
  /** The top-left pixel as "#RRGGBB". */
  corner: string
}

export async function pngFacts(png: Buffer): Promise<PngFacts> {
  const [width, height, colors] = (await identify(png, '%w %h %k')).split(' ').map(Number)
  return { width, height, colors, corner: await pixelAt(png, 0, 0) }
}
