// The pinned game data package's JSON files. The package exports no path to them, so they are
// read from its folder; nothing reaches the network.
import { readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { dirname, join } from 'node:path'

const itemsFolder = dirname(createRequire(import.meta.url).resolve('@wfcd/items'))

export const itemsData = (file) => JSON.parse(readFileSync(join(itemsFolder, 'data', 'json', `${file}.json`), 'utf8'))

/** When the module at `moduleUrl` runs as a program, writes what `produce` makes as JSON to standard output. */
export function writeWhenRun(moduleUrl, produce) {
  if (process.argv[1] === new URL(moduleUrl).pathname) process.stdout.write(JSON.stringify(produce()))
}
