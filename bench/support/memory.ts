// Memory of a whole process tree: the program with its web, network and other helpers.
import { readFileSync } from 'node:fs'
import { alive, descendants } from '../../e2e/support/processes'

// Proportional set size: shared pages split among their users, so helpers that share
// libraries are not counted twice.
function pssKiB(pid: number): number {
  try {
    return Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0)
  } catch {
    return 0
  }
}

export function processTree(root: number): number[] {
  return [root, ...descendants(root)].filter(alive)
}

export function treePssMiB(pids: number[]): number {
  return pids.reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024
}
