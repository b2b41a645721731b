// The arithmetic of WfStepper, apart from the component so that its cases read as a table.

export function clampTo(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value))
}

/** A button press: an empty value counts as 0. */
export function stepBy(value: number | '' | null | undefined, delta: number, min: number, max: number): number {
  return clampTo((typeof value === 'number' && Number.isFinite(value) ? value : 0) + delta, min, max)
}

/**
 * A committed edit of the field: everything but digits and "-" goes; an empty rest reads as
 * 0 and a rest that is still not a number (such as "1-2") as `min`.
 */
export function committedValue(text: string, min: number, max: number): number {
  const rest = text.replace(/[^0-9-]/g, '')
  if (rest === '') return clampTo(0, min, max)
  const read = Number(rest)
  return Number.isFinite(read) ? clampTo(read, min, max) : min
}
