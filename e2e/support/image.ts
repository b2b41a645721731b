// What a screenshot shows, roughly: enough to tell a painted page from a blank window.
import { execFile } from 'node:child_process'

/** The number of distinct colours in a PNG: 1 for a blank window, many once text is drawn. */
export function distinctColors(png: Buffer): Promise<number> {
  return new Promise((done, fail) => {
    const identify = execFile('identify', ['-format', '%k', 'png:-'], (error, stdout) => {
      if (error) fail(error)
      else done(Number(stdout.trim()))
    })
    identify.stdin!.end(png)
  })
}
