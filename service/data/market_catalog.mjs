// The market catalogue of the seed: what the local market can quote. Prime parts come from the
// relic rewards (they carry the market's own slugs); sets, mods, arcanes and sculptures take
// the market's slug convention from their English names.
import { slugOfEnglish } from './relic_seed.mjs'

function item(slug, name, nameEn, extra) {
  return { slug, name, names: [...new Set([name, nameEn])], ducats: 0, tags: [], ...extra }
}

function primeParts(relics, names) {
  const parts = new Map()
  const sets = new Map()
  for (const relic of relics) {
    for (const reward of relic.rewards) {
      if (!/ Prime /.test(reward.nameEn) || parts.has(reward.marketSlug)) continue
      parts.set(reward.marketSlug, item(reward.marketSlug, reward.name, reward.nameEn, { ducats: reward.ducats, tags: ['prime'] }))
      const owner = names.ownerOf(reward.nameEn)
      if (!owner) continue
      const slug = `${slugOfEnglish(owner)}_set`
      const name = `${names.chinese(owner) ?? owner} 一套`
      if (!sets.has(slug)) sets.set(slug, item(slug, name, `${owner} Set`, { tags: ['prime', 'set'] }))
    }
  }
  return [...parts.values(), ...sets.values()]
}

function ranked(entries, i18n, tag) {
  return entries
    .filter((entry) => entry.tradable)
    .map((entry) => {
      const maxRank = entry.fusionLimit ?? (entry.levelStats ? entry.levelStats.length - 1 : undefined)
      return item(slugOfEnglish(entry.name), i18n[entry.uniqueName]?.zh?.name ?? entry.name, entry.name, {
        tags: [tag],
        ...(entry.rarity ? { rarity: entry.rarity } : {}),
        ...(maxRank !== undefined ? { maxRank } : {}),
      })
    })
}

function relicItems(relics) {
  return relics.filter((relic) => relic.slug).map((relic) => item(relic.slug, relic.name, relic.nameEn, { tags: ['relic'] }))
}

function sculptures(misc, i18n) {
  return misc
    .filter((entry) => entry.tradable && / Sculpture$/.test(entry.name))
    .map((entry) =>
      item(slugOfEnglish(entry.name), i18n[entry.uniqueName]?.zh?.name ?? entry.name, entry.name, { tags: ['ayatan_sculpture'] }),
    )
}

/** One entry per slug, first kind wins, sorted by slug so the seed is stable. */
export function buildCatalog({ relics, names, i18n, mods, arcanes, misc }) {
  const all = [
    ...primeParts(relics, names),
    ...ranked(mods, i18n, 'mod'),
    ...ranked(arcanes, i18n, 'arcane_enhancement'),
    ...relicItems(relics),
    ...sculptures(misc, i18n),
  ]
  const bySlug = new Map()
  for (const entry of all) if (/^[a-z0-9_]+$/.test(entry.slug) && !bySlug.has(entry.slug)) bySlug.set(entry.slug, entry)
  return [...bySlug.values()].sort((a, b) => (a.slug < b.slug ? -1 : a.slug > b.slug ? 1 : 0))
}
