// The reward and set indexes built from the drop table after every load.
import { compactKey, normalizeName, setBaseName } from './names'
import type { RelicRecord, RelicReward } from './relic_table'

export interface RewardSource {
  relic: string
  rarity: string
  reward: RelicReward
}

export interface RewardEntry {
  key: string
  name: string
  nameEn: string
  slug: string
  ducats: number
  rarity: string
  sources: RewardSource[]
  relics: string[]
}

export interface PartSet {
  key: string
  name: string
  nameZh: string
  nameEn: string
  parts: RewardEntry[]
  sources: RewardSource[]
}

const zhCollator = new Intl.Collator('zh-Hans')

export function buildRewardIndex(relics: readonly RelicRecord[], rewards: Map<string, RewardEntry>, sets: Map<string, PartSet>): void {
  rewards.clear()
  sets.clear()
  for (const relic of relics) {
    for (const reward of relic.rewards) {
      const key = compactKey(reward.name) || compactKey(reward.nameEn)
      if (!key) continue
      let entry = rewards.get(key)
      if (!entry) {
        entry = {
          key,
          name: reward.name,
          nameEn: reward.nameEn || reward.name,
          slug: reward.slug,
          ducats: reward.ducats,
          rarity: reward.rarity,
          sources: [],
          relics: [],
        }
        rewards.set(key, entry)
      }
      if (!entry.relics.includes(relic.name)) {
        entry.sources.push({ relic: relic.name, rarity: reward.rarity, reward })
        entry.relics.push(relic.name)
      }
      if (!entry.slug) entry.slug = reward.slug
      if (!entry.ducats) entry.ducats = reward.ducats
    }
  }
  const groups = new Map<string, RewardEntry[]>()
  for (const entry of rewards.values()) {
    const key = setBaseName(entry.nameEn || entry.name).toLowerCase()
    groups.set(key, [...(groups.get(key) ?? []), entry])
  }
  for (const [key, group] of groups) {
    if (group.length < 2) continue
    const first = group[0]
    const parts = [...group].sort((a, b) => zhCollator.compare(a.name, b.name))
    const base = setBaseName(first.name)
    sets.set(key, {
      key,
      name: base,
      nameZh: base,
      nameEn: setBaseName(first.nameEn || first.name),
      parts,
      sources: parts.flatMap((part) => part.sources),
    })
  }
}

const EDITION_TAIL = /\s+(?:prime|vandal|wraith|kuva|tenet)\s+(?:blueprint|set)$/i

/** The spellings a set may be asked for by: the name, its base name, the name without its edition tail. */
function nameVariants(name: unknown): string[] {
  const text = normalizeName(name)
  return [text, setBaseName(text), text.replace(EDITION_TAIL, '')].map((variant) => variant.toLowerCase()).filter(Boolean)
}

export function findSet(sets: Iterable<PartSet>, name: unknown): PartSet | null {
  const wanted = nameVariants(name)
  for (const set of sets) {
    const known = new Set([set.key, set.name, set.nameEn, set.nameZh].flatMap(nameVariants))
    if (wanted.some((variant) => known.has(variant))) return set
  }
  return null
}

export function findReward(rewards: ReadonlyMap<string, RewardEntry>, name: unknown): RewardEntry | null {
  const wanted = normalizeName(name).toLowerCase()
  for (const entry of rewards.values()) {
    if (entry.name.toLowerCase() === wanted || entry.nameEn.toLowerCase() === wanted) return entry
  }
  return null
}
