// Telling a recognised screenshot apart: the squad's relic-selection screen (each player's
// relic and refinement) or the reward-choice screen (the rewards on offer and who owns them).
import type { OcrLine } from '../riven/riven_api'
import { compactKey } from '../relics/names'
import { centreY, groupShotColumns, matchMemberName, parseRelicLine } from './shot_lines'

export interface LoadoutEntry {
  /** A member name, or empty text when none was read in the player's column. */
  player: string
  relic: string | null
  refinement: string | null
}

export interface RewardChoice {
  name: string
  owners: string[]
}

export type RoomShotResult =
  | { kind: 'loadout'; members: LoadoutEntry[] }
  | { kind: 'rewards'; rewards: RewardChoice[] }
  | { kind: 'unknown'; lines: string[] }

// The reward screen marks rewards the player already owns; such a line is never the reward.
const OWNED_MARK = '已拥有'

export function readLoadout(lines: readonly OcrLine[], names: readonly string[]): LoadoutEntry[] {
  const relicLines = lines.filter((line) => parseRelicLine(line.text))
  const nameLines = lines.filter((line) => matchMemberName(line.text, names))
  return groupShotColumns([...relicLines, ...nameLines]).flatMap((column) => {
    const player = column.map((line) => matchMemberName(line.text, names)).find((name) => name !== null) ?? ''
    const read = column.map((line) => parseRelicLine(line.text)).find((parsed) => parsed !== null) ?? null
    return player || read ? [{ player, relic: read?.relic ?? null, refinement: read?.refinement ?? null }] : []
  })
}

function rewardOf(column: readonly OcrLine[], rewardMap: ReadonlyMap<string, string>): { name: string; used: Set<number> } | null {
  const usable = (i: number) => !column[i].text.includes(OWNED_MARK)
  for (let i = 0; i + 1 < column.length; i++) {
    const name = rewardMap.get(compactKey(`${column[i].text} ${column[i + 1].text}`))
    if (name !== undefined && usable(i)) return { name, used: new Set([i, i + 1]) }
  }
  const single = column.findIndex((line, i) => rewardMap.has(compactKey(line.text)) && usable(i))
  return single < 0 ? null : { name: rewardMap.get(compactKey(column[single].text))!, used: new Set([single]) }
}

export function readRewardChoices(
  lines: readonly OcrLine[],
  names: readonly string[],
  rewardMap: ReadonlyMap<string, string>,
): RewardChoice[] {
  return groupShotColumns(lines).flatMap((unsorted) => {
    const column = [...unsorted].sort((a, b) => centreY(a) - centreY(b))
    const reward = rewardOf(column, rewardMap)
    if (!reward) return []
    const owners: string[] = []
    column.forEach((line, i) => {
      const owner = reward.used.has(i) ? null : matchMemberName(line.text, names)
      if (owner !== null && !owners.includes(owner)) owners.push(owner)
    })
    return [{ name: reward.name, owners }]
  })
}

/** Key -> name for every reward name with a key; the first name of a key wins. */
function rewardMapOf(rewardNames: readonly string[]): Map<string, string> {
  const map = new Map<string, string>()
  for (const name of rewardNames) {
    const key = compactKey(name)
    if (key && !map.has(key)) map.set(key, name)
  }
  return map
}

export function classifyRoomShot(lines: readonly OcrLine[], names: readonly string[], rewardNames: readonly string[]): RoomShotResult {
  if (lines.length === 0) return { kind: 'unknown', lines: [] }
  const loadout = readLoadout(lines, names)
  const relics = loadout.filter((entry) => entry.relic !== null).length
  const choices = readRewardChoices(lines, names, rewardMapOf(rewardNames))
  if (relics >= 1 && loadout.some((entry) => entry.player)) return { kind: 'loadout', members: loadout }
  if (choices.length >= 2) return { kind: 'rewards', rewards: choices }
  if (relics >= 1) return { kind: 'loadout', members: loadout }
  return { kind: 'unknown', lines: lines.map((line) => line.text) }
}
