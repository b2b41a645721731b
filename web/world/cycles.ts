// The world cycles' rules: the next phase, the phase track and its marker, the badge colour
// of a phase, and when Kullervo can next be fought in the Duviri spiral.

export interface CyclePhase {
  key: string
  name: string
  ms: number
}

export interface Cycle {
  id?: string
  名称?: string
  状态?: string
  stateKey?: string
  phases?: CyclePhase[]
  expiry?: string
  剩余秒?: number
  computed?: boolean
}

export const KULLERVO_MOODS = ['anger', 'sorrow', 'fear']

const phasesOf = (cycle: Cycle): CyclePhase[] => (Array.isArray(cycle.phases) ? cycle.phases : [])

export function nextPhase(cycle: Cycle): CyclePhase | null {
  const phases = phasesOf(cycle)
  if (phases.length < 2) return null
  const at = phases.findIndex((phase) => phase.key === cycle.stateKey)
  return phases[(at + 1) % phases.length]
}

/** Segments in per cent of the whole cycle and the marker's place, or null without a track. */
export function phaseTrack(cycle: Cycle, secondsLeft: number) {
  const phases = phasesOf(cycle)
  const sum = phases.reduce((total, phase) => total + (phase.ms > 0 ? phase.ms : 0), 0)
  if (phases.length < 2 || sum <= 0) return null
  let start = 0
  let marker = 0
  const segments = phases.map((phase) => {
    if (phase.key === cycle.stateKey) marker = ((start + Math.max(0, phase.ms - secondsLeft * 1000)) / sum) * 100
    start += phase.ms
    return { ...phase, width: (phase.ms / sum) * 100 }
  })
  return { segments, marker }
}

const BADGES: Record<string, 'gold' | 'info' | 'holo' | 'danger'> = {
  day: 'gold',
  warm: 'gold',
  fass: 'gold',
  joy: 'gold',
  night: 'info',
  cold: 'info',
  vome: 'info',
  sorrow: 'info',
  corpus: 'holo',
  envy: 'holo',
  grineer: 'danger',
  anger: 'danger',
}

export const phaseBadge = (key: string | undefined) => BADGES[key ?? ''] ?? 'neutral'

/** "Kullervo 的灾刃" line without the countdown of a current Kullervo mood. */
export function kullervoWait(cycle: Cycle, secondsLeft: number): { name: string; text: string } | null {
  const phases = phasesOf(cycle)
  const at = phases.findIndex((phase) => phase.key === cycle.stateKey)
  if (at < 0) return null
  let wait = secondsLeft
  for (let step = 1; step < phases.length; step++) {
    const phase = phases[(at + step) % phases.length]
    if (KULLERVO_MOODS.includes(phase.key)) {
      const whole = Math.floor(wait)
      const hours = Math.floor(whole / 3600)
      const minutes = Math.ceil((whole % 3600) / 60)
      return { name: phase.name, text: hours ? `约 ${hours} 小时 ${minutes} 分后` : `约 ${minutes} 分后` }
    }
    wait += phase.ms / 1000
  }
  return null
}
