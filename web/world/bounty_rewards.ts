// The reward words of a bounty draft: the groups in their order, and the limits of a toggle.
import type { BountyOption } from './world_api'

const GROUP_ORDER = [
  'MOD',
  '赋能',
  '光环MOD',
  '核桃',
  '蓝图',
  '战甲部件',
  '武器部件',
  '阿耶檀识',
  '装饰',
  '聚魂',
  '资源',
  '内融核心',
  '现金',
]
const REWARD_PICK_MAX = 6
const REWARD_JOINED_MAX = 40

export function rewardGroups(rewards: readonly BountyOption[]): { group: string; rewards: BountyOption[] }[] {
  const groups = new Map<string, BountyOption[]>()
  for (const reward of rewards) {
    const group = reward.label || '其他'
    groups.set(group, [...(groups.get(group) ?? []), reward])
  }
  const rank = (group: string) => (GROUP_ORDER.includes(group) ? GROUP_ORDER.indexOf(group) : GROUP_ORDER.length)
  return [...groups]
    .sort(([a], [b]) => rank(a) - rank(b) || (rank(a) === GROUP_ORDER.length ? a.localeCompare(b, 'zh-CN') : 0))
    .map(([group, list]) => ({ group, rewards: list }))
}

/** The words after a toggle, or the refusal to show. */
export function toggleReward(words: readonly string[], word: string): { words: string[] } | { refusal: string } {
  if (words.includes(word)) return { words: words.filter((other) => other !== word) }
  if (words.length >= REWARD_PICK_MAX) return { refusal: '奖励词至多勾 6 项' }
  const next = [...words, word]
  if (next.join('|').length > REWARD_JOINED_MAX) return { refusal: '奖励词太长——少勾几项或分两条订阅' }
  return { words: next }
}
