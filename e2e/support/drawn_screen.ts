// A game screen as far as recognition cares, for tests that snip it in the real shell: a
// picture drawn with ImageMagick and shown in a plain window of its own.
import { execFile, spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import type { Display } from './display'
import { stopChild, waitFor } from './processes'
import { geometry, shownPlainWindow, type Geometry } from './x11'

const FONT = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'

export interface DrawnText {
  text: string
  x: number
  y: number
  size: number
}

export interface ScreenPicture {
  width: number
  height: number
  backdrop: string
  /** A framed face behind the texts, as a card has. */
  face?: { left: number; top: number; right: number; bottom: number; fill: string; frame: string }
  ink: string
  texts: DrawnText[]
}

export interface ShownScreen {
  /** Where the picture sits on the screen. */
  spot: Geometry
  close(): Promise<void>
}

export async function showDrawnScreen(
  display: Display,
  title: string,
  picture: ScreenPicture,
  at: { x: number; y: number },
): Promise<ShownScreen> {
  const folder = mkdtempSync(join(tmpdir(), 'corvel-screen-'))
  const file = join(folder, 'screen.png')
  const { width, height, backdrop, face, ink, texts } = picture
  const faceArgs = face
    ? [
        '-fill',
        face.fill,
        '-stroke',
        face.frame,
        '-strokewidth',
        '4',
        '-draw',
        `rectangle ${face.left},${face.top} ${face.right},${face.bottom}`,
        '-stroke',
        'none',
      ]
    : []
  const textArgs = texts.flatMap(({ text, x, y, size }) => ['-pointsize', String(size), '-annotate', `+${x}+${y}`, text])
  await promisify(execFile)('convert', [
    '-size',
    `${width}x${height}`,
    `xc:${backdrop}`,
    ...faceArgs,
    '-font',
    FONT,
    '-fill',
    ink,
    ...textArgs,
    file,
  ])
  const shown = spawn('display', ['-title', title, '-geometry', `+${at.x}+${at.y}`, file], { env: display.env, stdio: 'ignore' })
  const close = async () => {
    await stopChild(shown)
    rmSync(folder, { recursive: true, force: true })
  }
  try {
    const window = await waitFor(() => shownPlainWindow(display, title), `the ${title} window to show`)
    return { spot: await geometry(display, window), close }
  } catch (error) {
    await close()
    throw error
  }
}
