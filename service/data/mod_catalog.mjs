// The mod and arcane catalogue in the shape the build pages use (unique_name, names, type,
// polarity, rarity, rank_max, drain, stats by rank, is_utility), from the pinned game data
// package. The web build exposes it as the module "virtual:mod-catalog": node mod_catalog.mjs
// writes it as JSON to standard output.
import { itemsData as data, writeWhenRun } from './items_data.mjs'

const COMPANION_KINDS = [
  [/kavat/i, 'KAVAT'],
  [/kubrow/i, 'KUBROW'],
  [/helminth/i, 'HELMINTH CHARGER'],
]

// The cell types of the build layouts: the package files mods by the gear they fit; an aura
// is a warframe mod whose compatibility says so, shotguns share the primary cells, and a
// companion mod goes to the beast its compatibility names (sentinels otherwise).
function cellType(mod) {
  if (mod.compatName === 'AURA') return 'AURA'
  const kind = mod.type.replace(/ Mod$/, '').toUpperCase()
  if (kind === 'SHOTGUN') return 'PRIMARY'
  if (kind === 'NECRAMECH') return 'MECH'
  if (kind === 'PECULIAR') return 'WARFRAME'
  if (kind === 'COMPANION') return COMPANION_KINDS.find(([pattern]) => pattern.test(mod.compatName ?? ''))?.[1] ?? 'SENTINEL'
  return kind
}

function entry(item, i18n, type) {
  const stats = (item.levelStats ?? []).map((level) => level.stats)
  return {
    unique_name: item.uniqueName,
    name_en: item.name,
    name_zh: i18n[item.uniqueName]?.zh?.name ?? '',
    type,
    polarity: item.polarity ?? '',
    rarity: (item.rarity ?? '').toUpperCase(),
    rank_max: item.fusionLimit ?? Math.max(0, stats.length - 1),
    drain: item.baseDrain ?? 0,
    stats,
    is_utility: item.isUtility === true,
  }
}

/** Mods then arcanes, each in the package's order. */
export function buildModCatalog({ mods, arcanes, i18n }) {
  return [...mods.map((mod) => entry(mod, i18n, cellType(mod))), ...arcanes.map((arcane) => entry(arcane, i18n, 'ARCANE'))]
}

export function loadModCatalog() {
  return buildModCatalog({ mods: data('Mods'), arcanes: data('Arcanes'), i18n: data('i18n') })
}

writeWhenRun(import.meta.url, loadModCatalog)
