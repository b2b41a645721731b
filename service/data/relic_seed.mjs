// Turns the pinned game data packages into the service's relic seed: the drop table in the
// shape the pages read, and the market catalogue. Pure functions over the parsed package
// files, so the tests check them against the real data.

/** English era word of the packages -> the era word the pages use, in the pages' order. */
export const ERA_WORDS = new Map([
  ['Lith', '古纪'],
  ['Meso', '前纪'],
  ['Neo', '中纪'],
  ['Axi', '后纪'],
  ['Requiem', '安魂'],
  ['Vanguard', '先锋'],
])

/** English refinement word -> the refinement word the pages use. */
export const REFINEMENT_WORDS = new Map([
  ['Intact', '完整'],
  ['Exceptional', '精制'],
  ['Flawless', '无瑕'],
  ['Radiant', '光辉'],
])

// The packages label the 25.33 % intact lines "Uncommon", so the label cannot be trusted;
// a line's chance at its refinement tells the three drop classes apart.
const CLASS_CHANCES = {
  完整: [25.33, 11, 2],
  精制: [23.33, 13, 4],
  无瑕: [20, 17, 6],
  光辉: [16.67, 20, 10],
}
const RARITY_WORDS = ['普通', '罕见', '稀有']

export function rarityFromChance(percent, refinement = '完整') {
  const index = CLASS_CHANCES[refinement].findIndex((chance) => Math.abs(chance - percent) < 0.005)
  if (index < 0) throw new Error(`chance ${percent} % at ${refinement} matches no drop class`)
  return RARITY_WORDS[index]
}

// Part names of the packages' reward lines, as the game writes them in Chinese. A warframe
// part's blueprint is named by the part alone in Chinese.
const PART_WORDS = new Map([
  ['Neuroptics Blueprint', '头部神经光元'],
  ['Chassis Blueprint', '机体'],
  ['Systems Blueprint', '系统'],
  ['Harness Blueprint', '背带'],
  ['Wings Blueprint', '机翼'],
  ['Blueprint', '蓝图'],
  ['Neuroptics', '头部神经光元'],
  ['Chassis', '机体'],
  ['Systems', '系统'],
  ['Carapace', '甲壳'],
  ['Cerebrum', '大脑'],
  ['Barrel', '枪管'],
  ['Receiver', '枪机'],
  ['Stock', '枪托'],
  ['Link', '连接器'],
  ['Blade', '刀刃'],
  ['Blades', '刀刃'],
  ['Handle', '握柄'],
  ['Hilt', '剑柄'],
  ['Guard', '护手'],
  ['Ornament', '装饰'],
  ['Disc', '圆盘'],
  ['Pouch', '袋'],
  ['Stars', '星'],
  ['Chain', '链'],
  ['Head', '头部'],
  ['Boot', '靴子'],
  ['Gauntlet', '护腕'],
  ['Grip', '弓身'],
  ['String', '弓弦'],
  ['Upper Limb', '上弓臂'],
  ['Lower Limb', '下弓臂'],
  ['Buckle', '扣环'],
  ['Band', '饰带'],
])

const QUANTITY = /^(\d+)X (.+)$/

/** The packages' market slug convention, for items the packages give none. */
export function slugOfEnglish(name) {
  return name
    .toLowerCase()
    .replaceAll('&', 'and')
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/^_|_$/g, '')
}

/**
 * Looks up item names across the package's category files. Items without a Chinese
 * translation are skipped, so a later item of the same name with one wins.
 */
export class ItemNames {
  constructor(categories, i18n) {
    this.zh = new Map()
    this.parts = new Map()
    for (const items of categories) {
      for (const item of items) {
        const zh = i18n[item.uniqueName]?.zh?.name
        if (zh && !this.zh.has(item.name)) this.zh.set(item.name, zh)
        for (const part of item.components ?? []) {
          const full = `${item.name} ${part.name}`
          if (!this.parts.has(full)) this.parts.set(full, { item: item.name, ducats: part.ducats ?? 0 })
          if (!this.parts.has(`${full} Blueprint`)) this.parts.set(`${full} Blueprint`, this.parts.get(full))
        }
      }
    }
  }

  /** Chinese name of a reward line, or undefined when the packages cannot name it. */
  chinese(name) {
    const own = this.zh.get(name)
    if (own) return own
    const counted = QUANTITY.exec(name)
    if (counted) {
      const rest = this.chinese(counted[2])
      return rest && `${counted[1]} X ${rest}`
    }
    for (const [english, word] of PART_WORDS) {
      if (!name.endsWith(` ${english}`)) continue
      const owner = name.slice(0, -english.length - 1)
      // An owner the packages do not list (a collar's buckle) keeps its brand name, as the
      // game's Chinese texts keep most brand names.
      return `${this.zh.get(owner) ?? owner} ${word}`
    }
    return undefined
  }

  ducats(name) {
    return this.parts.get(name)?.ducats ?? 0
  }

  /** The item a part belongs to, for the catalogue's sets. */
  ownerOf(name) {
    return this.parts.get(name)?.item
  }
}

const RELIC_NAME = /^(\S+) (\S+) (Intact|Exceptional|Flawless|Radiant)$/

/**
 * Folds the four refinement entries of every relic into one record with six rewards whose
 * chances are keyed by refinement word. Entries listed twice fold into one; entries that are no era-and-code relic (the
 * generic "Axi Relic" items, the eight-reward Eterna relic) are left out.
 */
export function buildRelics(entries, i18n, names) {
  const relics = new Map()
  for (const entry of entries) {
    const parsed = RELIC_NAME.exec(entry.name)
    if (!parsed || !ERA_WORDS.has(parsed[1])) continue
    const [, era, code, refinementEn] = parsed
    const key = `${era} ${code}`
    let relic = relics.get(key)
    if (!relic) {
      relic = {
        name: `${ERA_WORDS.get(era)} ${code}`,
        tier: ERA_WORDS.get(era),
        relicName: code,
        nameEn: `${era} ${code} Relic`,
        slug: entry.marketInfo?.urlName ?? '',
        rewards: new Map(),
      }
      relics.set(key, relic)
    }
    addRefinement(relic, entry.rewards, REFINEMENT_WORDS.get(refinementEn), names)
  }
  return [...relics.values()]
    .map((relic) => ({ ...relic, rewards: [...relic.rewards.values()] }))
    .sort((a, b) => a.name.localeCompare(b.name, 'en', { numeric: true }))
}

// A relic may list one item twice in two drop classes (a common and an uncommon Forma
// blueprint), so a line is the item together with its class.
function addRefinement(relic, lines, refinement, names) {
  for (const line of lines) {
    const nameEn = line.item.name
    const rarity = rarityFromChance(line.chance, refinement)
    const key = `${nameEn}\n${rarity}`
    let reward = relic.rewards.get(key)
    if (!reward) {
      const name = names.chinese(nameEn)
      if (!name) throw new Error(`no Chinese name for the reward ${nameEn} of ${relic.name}`)
      reward = {
        name,
        nameEn,
        marketSlug: line.item.warframeMarket?.urlName ?? slugOfEnglish(nameEn),
        ducats: names.ducats(nameEn),
        rarity,
        // Keys in refinement order whatever order the entries come in; a refinement the
        // packages lack stays undefined and so out of the written seed.
        chances: Object.fromEntries([...REFINEMENT_WORDS.values()].map((word) => [word, undefined])),
      }
      relic.rewards.set(key, reward)
    }
    reward.chances[refinement] = Math.round(line.chance * 100) / 10000
  }
}
