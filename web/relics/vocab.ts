// The fixed tables of the relic pages.

export const PRESET_ERAS = ['古纪', '前纪', '中纪', '后纪', '安魂', '先锋'] as const
export const REFINEMENTS = ['完整', '精制', '无瑕', '光辉'] as const
export const DEFAULT_REFINEMENT = '完整'

/** Era -> accepted spellings, the era word first; 全能/Omnia relics are the vanguard era's. */
export const ERA_ALIASES: ReadonlyArray<readonly [string, readonly string[]]> = [
  ['古纪', ['古纪', 'Lith']],
  ['前纪', ['前纪', 'Meso']],
  ['中纪', ['中纪', 'Neo']],
  ['后纪', ['后纪', 'Axi']],
  ['安魂', ['安魂', 'Requiem']],
  ['先锋', ['先锋', 'Vanguard', '全能', 'Omnia']],
]

const RARITY_RANKS: Record<string, number> = { 普通: 1, 罕见: 2, 稀有: 3 }

export function rarityRank(rarity: string): number {
  return RARITY_RANKS[rarity] ?? 0
}

export const PANEL_SORT_LABELS = [
  ['rarity', '稀有度'],
  ['price', '白金价值'],
  ['ducats', '杜卡德金币价值'],
] as const

/** Chinese part suffix -> market slug ending, tried in this order. */
export const PART_SUFFIX_SLUGS: ReadonlyArray<readonly [string, string]> = [
  ['神经光元', 'neuroptics_blueprint'],
  ['连接器', 'link'],
  ['接收器', 'receiver'],
  ['枪管', 'barrel'],
  ['枪托', 'stock'],
  ['扇刃', 'blade'],
  ['扇袋', 'handle'],
  ['刀刃', 'blade'],
  ['握柄', 'handle'],
  ['机体', 'chassis_blueprint'],
  ['系统', 'systems_blueprint'],
  ['蓝图', 'blueprint'],
  ['颂歌', 'canticle'],
]
