// A build as plain text, for pasting into chat.
import { isFilled, slotName, type BuildSlot } from './build_slot'
import { categoryLabel } from './categories'
import { findShard } from './shards'

export interface BuildSummary {
  title: string
  itemName: string
  category: string
  formaCount: number
  slots: readonly BuildSlot[]
}

function shardText(slot: BuildSlot): string {
  const key = slot.shard_color ?? ''
  const effect = slot.shard_effect ? `(${slot.shard_effect})` : ''
  return `${slot.shard_tau ? '陶熔' : ''}${findShard(key)?.label ?? key}${effect}`
}

export function buildToText(build: BuildSummary): string {
  const slots = build.slots
  const withPrefix = (prefix: string) => slots.filter((slot) => slot.key.startsWith(prefix))
  const aura = slots.find((slot) => slot.key === 'aura')
  const stance = slots.find((slot) => slot.key === 'stance')
  const exilus = slots.find((slot) => slot.key === 'exilus')
  const mods = withPrefix('mod').filter((slot) => slot.name_zh || slot.name_en)
  const arcanes = withPrefix('arcane').filter(isFilled)
  const shards = withPrefix('shard').filter((slot) => slot.shard_color)
  const forma = build.formaCount ? ` ${build.formaCount}极化` : ''
  const lines = [`【${build.title}】${build.itemName}（${categoryLabel(build.category)}）${forma}`]
  if (aura) lines.push(`光环：${slotName(aura)}`)
  if (stance) lines.push(`架势：${slotName(stance)}`)
  if (mods.length) lines.push(`MOD：${mods.map(slotName).join(' / ')}`)
  if (exilus?.name_en) lines.push(`延展：${slotName(exilus)}`)
  if (arcanes.length) lines.push(`赋能：${arcanes.map(slotName).join(' / ')}`)
  if (shards.length) lines.push(`源力石：${shards.map(shardText).join(' / ')}`)
  return lines.join('\n')
}
