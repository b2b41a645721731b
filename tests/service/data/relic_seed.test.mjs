// Checks the seed the build wrote against the pinned packages it was made from.
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { dirname, join } from 'node:path'
import { describe, it } from 'node:test'
import { ERA_WORDS, rarityFromChance } from '../../../service/data/relic_seed.mjs'

const seed = JSON.parse(readFileSync(process.env.RELIC_SEED, 'utf8'))
const itemsFolder = dirname(createRequire(import.meta.url).resolve('@wfcd/items'))
const data = (file) => JSON.parse(readFileSync(join(itemsFolder, 'data', 'json', `${file}.json`), 'utf8'))

// The game's drop chances per refinement (完整, 精制, 无瑕, 光辉) for each drop class.
const STANDARD_CHANCES = {
  普通: [0.2533, 0.2333, 0.2, 0.1667],
  罕见: [0.11, 0.13, 0.17, 0.2],
  稀有: [0.02, 0.04, 0.06, 0.1],
}
const SIX_ERAS = ['古纪', '前纪', '中纪', '后纪', '安魂', '先锋']
const HAN = /\p{Script=Han}/u

describe('relic table', () => {
  it('holds every era-and-code relic of the pinned data once', () => {
    assert.equal(seed.relics.length, 771)
    assert.equal(new Set(seed.relics.map((relic) => relic.name)).size, seed.relics.length)
  })

  it('holds 后纪 A1 with six rewards at the standard chances', () => {
    const relic = seed.relics.find((entry) => entry.name === '后纪 A1')
    assert.ok(relic)
    assert.deepEqual([relic.tier, relic.relicName], ['后纪', 'A1'])
    assert.equal(relic.rewards.length, 6)
    const rare = relic.rewards.filter((reward) => reward.rarity === '稀有')
    assert.equal(rare.length, 1)
    assert.deepEqual(rare[0].chances, { 完整: 0.02, 精制: 0.04, 无瑕: 0.06, 光辉: 0.1 })
  })

  it('gives every relic three common, two uncommon and one rare line at the standard chances', () => {
    for (const relic of seed.relics) {
      const counts = { 普通: 0, 罕见: 0, 稀有: 0 }
      for (const reward of relic.rewards) {
        counts[reward.rarity] += 1
        assert.deepEqual(Object.values(reward.chances), STANDARD_CHANCES[reward.rarity], `${relic.name} ${reward.nameEn}`)
      }
      assert.deepEqual(counts, { 普通: 3, 罕见: 2, 稀有: 1 }, relic.name)
    }
  })

  it('uses only the six eras, all of them', () => {
    assert.deepEqual([...new Set(seed.relics.map((relic) => relic.tier))].sort(), [...SIX_ERAS].sort())
  })

  it('names every reward in Chinese, keeping the English name and a market slug', () => {
    const mods = data('Mods')
    const i18n = data('i18n')
    for (const relic of seed.relics) {
      for (const reward of relic.rewards) {
        assert.ok(reward.nameEn && /^[a-z0-9_]+$/.test(reward.marketSlug), reward.nameEn)
        if (HAN.test(reward.name)) continue
        // Some mods keep their Latin name in the Chinese game texts.
        const mod = mods.find((entry) => entry.name === reward.nameEn)
        assert.equal(reward.name, mod && i18n[mod.uniqueName]?.zh?.name, reward.nameEn)
      }
    }
  })
})

describe('era words', () => {
  it('agree with the Chinese relic names of the packages', () => {
    const i18n = data('i18n')
    const relics = new Set()
    for (const entry of data('Relics')) {
      const [era, code] = entry.name.split(' ')
      if (!ERA_WORDS.has(era) || entry.name.endsWith(' Relic')) continue
      const zh = i18n[entry.uniqueName]?.zh?.name ?? ''
      assert.ok(zh.startsWith(`${ERA_WORDS.get(era)} ${code} `), `${entry.name}: ${zh}`)
      relics.add(`${era} ${code}`)
    }
    assert.equal(relics.size, 771)
  })
})

describe('rarity from the chance', () => {
  // The packages call the first row "Uncommon"; the class comes from the chance alone.
  for (const [percent, refinement, rarity] of [
    [25.33, '完整', '普通'],
    [11, '完整', '罕见'],
    [2, '完整', '稀有'],
    [13, '精制', '罕见'],
    [10, '光辉', '稀有'],
  ]) {
    it(`${percent} % at ${refinement} is ${rarity}`, () => assert.equal(rarityFromChance(percent, refinement), rarity))
  }
  it('refuses a chance of no drop class', () => assert.throws(() => rarityFromChance(13, '完整')))
})

describe('market catalogue', () => {
  it('lists each kind once under a market slug', () => {
    const slugs = seed.catalog.map((item) => item.slug)
    assert.equal(new Set(slugs).size, slugs.length)
    assert.ok(slugs.every((slug) => /^[a-z0-9_]+$/.test(slug)))
    const kinds = new Set(seed.catalog.flatMap((item) => item.tags))
    for (const kind of ['prime', 'set', 'mod', 'arcane_enhancement', 'relic', 'ayatan_sculpture']) assert.ok(kinds.has(kind), kind)
  })

  it('carries the English rarity words of mods and arcanes', () => {
    const words = new Set(seed.catalog.filter((item) => item.rarity).map((item) => item.rarity))
    assert.ok([...words].every((word) => ['Common', 'Uncommon', 'Rare', 'Legendary'].includes(word)), [...words].join())
  })

  it('prices a part and its set', () => {
    const part = seed.catalog.find((item) => item.slug === 'nikana_prime_blueprint')
    assert.deepEqual([part?.name, part?.ducats], ['侍刃 Prime 蓝图', 25])
    assert.equal(seed.catalog.find((item) => item.slug === 'nikana_prime_set')?.name, '侍刃 Prime 一套')
  })
})
