// Summary figures over samples, and the line that sets the shell beside the plain program.

function sorted(values: number[]): number[] {
  return [...values].sort((a, b) => a - b)
}

export function median(values: number[]): number {
  const ordered = sorted(values)
  const mid = ordered.length >> 1
  return ordered.length % 2 ? ordered[mid] : (ordered[mid - 1] + ordered[mid]) / 2
}

/** Nearest-rank percentile, `p` in (0, 100]. */
export function percentile(values: number[], p: number): number {
  const ordered = sorted(values)
  return ordered[Math.max(0, Math.ceil((p / 100) * ordered.length) - 1)]
}

export interface Figure {
  label: string
  shell: number
  bare: number
  unit: string
  digits: number
  /** The programs compared, when not the shell and the plain web view. */
  names?: [shell: string, bare: string]
}

export function comparison({ label, shell, bare, unit, digits, names = ['corvel-lab', 'bare_webview'] }: Figure): string {
  const value = (x: number) => `${x.toFixed(digits).padStart(7)} ${unit.padEnd(3)}`
  return `${label.padEnd(34)} ${names[0]} ${value(shell)}   ${names[1]} ${value(bare)}   ratio ${(shell / bare).toFixed(2)}`
}
