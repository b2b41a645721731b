// Turns the pinned game data package into the riven weapon list the riven pages ship with:
// every weapon the package gives a riven disposition, with its class, its riven family, its
// Chinese name and its disposition as a value and as dots. Runs at build time only:
// node riven_weapons.mjs writes the list as JSON to standard output.
import { itemsData as data, writeWhenRun } from './items_data.mjs'

const CATEGORIES = ['Primary', 'Secondary', 'Melee', 'Arch-Gun', 'Arch-Melee', 'SentinelWeapons', 'Misc']

// Exalted weapons carry a disposition in the package but cannot hold a riven.
const NOT_RIVEN_TYPES = new Set(['Exalted Weapon'])

// Words that mark a variant of a weapon that shares the base weapon's riven.
const VARIANT_PREFIXES = [
  'Prisma ',
  'Mk1-',
  'Kuva ',
  'Tenet ',
  'Coda ',
  'Dex ',
  'Rakta ',
  'Sancti ',
  'Secura ',
  'Synoid ',
  'Telos ',
  'Vaykor ',
  'Carmine ',
  'Ceti ',
  'Mara ',
  'Prime ',
]
const VARIANT_SUFFIXES = [' Prime', ' Vandal', ' Wraith']

/** Highest disposition of each dot count, 1 to 5 dots. */
export const DOT_BANDS = [
  { dots: 1, low: 0.5, high: 0.6 },
  { dots: 2, low: 0.65, high: 0.8 },
  { dots: 3, low: 0.85, high: 1 },
  { dots: 4, low: 1.05, high: 1.21 },
  { dots: 5, low: 1.245, high: 1.55 },
]

export function dotsOf(dispo) {
  return (DOT_BANDS.find((band) => dispo <= band.high) ?? DOT_BANDS.at(-1)).dots
}

export function slugOf(name) {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/^_+|_+$/g, '')
}

function classOf(item, category) {
  if (category === 'Arch-Gun') return 'archgun'
  if (category === 'Melee' || category === 'Arch-Melee') return 'melee'
  if (category === 'SentinelWeapons') {
    // Companion weapons are all typed alike; a weapon without a trigger is a melee weapon,
    // and the game's own item path names the shotguns and pistols among the rest.
    if (!item.trigger) return 'melee'
    if (/Shotgun/.test(item.uniqueName)) return 'shotgun'
    return /Pistol/.test(item.uniqueName) ? 'pistol' : 'rifle'
  }
  if (category === 'Primary') return item.type === 'Shotgun' ? 'shotgun' : item.type === 'Pistol' ? 'pistol' : 'rifle'
  return 'pistol'
}

/** The name with one variant prefix and one variant suffix removed, each where present. */
function strippedNames(name) {
  const prefix = VARIANT_PREFIXES.find((word) => name.startsWith(word) && name.length > word.length)
  const suffix = VARIANT_SUFFIXES.find((word) => name.endsWith(word) && name.length > word.length)
  const withoutPrefix = prefix ? name.slice(prefix.length) : name
  const core = suffix && withoutPrefix.endsWith(suffix) ? withoutPrefix.slice(0, -suffix.length) : withoutPrefix
  const names = [withoutPrefix, suffix ? name.slice(0, -suffix.length) : name, core].filter((candidate) => candidate !== name)
  return { core, names: [...new Set(names.flatMap((candidate) => [candidate, candidate.replace(/s$/, '')]))] }
}

// A variant joins the family of the base weapon it names. Variants whose base takes no
// riven share a family named after that base when there are several of them (Dakra Prime and
// Dex Dakra); a lone one is its own family.
function familiesOf(names) {
  const known = new Set(names)
  const cores = new Map()
  for (const name of names) {
    const { core } = strippedNames(name)
    cores.set(core, (cores.get(core) ?? 0) + 1)
  }
  return new Map(
    names.map((name) => {
      const { core, names: bases } = strippedNames(name)
      const base = bases.find((candidate) => known.has(candidate))
      return [name, base ?? (core !== name && cores.get(core) > 1 ? core : name)]
    }),
  )
}

/** The riven weapon list from the parsed package files, one entry per name, sorted by slug. */
export function buildRivenWeapons(categories, i18n) {
  const items = new Map()
  for (const [category, entries] of Object.entries(categories)) {
    for (const item of entries) {
      if (item.disposition === undefined || NOT_RIVEN_TYPES.has(item.type) || items.has(item.name)) continue
      items.set(item.name, { item, category })
    }
  }
  const families = familiesOf([...items.keys()])
  return [...items.values()]
    .map(({ item, category }) => {
      const dispo = Math.round(item.omegaAttenuation * 1000) / 1000
      return {
        slug: slugOf(item.name),
        en: item.name,
        zh: i18n[item.uniqueName]?.zh?.name ?? item.name,
        family: families.get(item.name),
        cls: classOf(item, category),
        dispo,
        dots: dotsOf(dispo),
        ...(category === 'SentinelWeapons' ? { sentinel: true } : {}),
      }
    })
    .sort((a, b) => (a.slug < b.slug ? -1 : a.slug > b.slug ? 1 : 0))
}

/** The list from the installed pinned package. */
export function readRivenWeapons() {
  return buildRivenWeapons(Object.fromEntries(CATEGORIES.map((category) => [category, data(category)])), data('i18n'))
}

writeWhenRun(import.meta.url, readRivenWeapons)
