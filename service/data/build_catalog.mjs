// Writes what the build pages draw on, from the pinned game data package:
// node build_catalog.mjs OUT.json
// {version, mods, objects, helminth}: the mod and arcane catalogue of mod_catalog.mjs (each icon
// the key of the picture the service draws for it); the game
// objects a build is made for, with their own cell polarities, base stats and abilities; and the
// abilities the Helminth can infuse. Runs during the build; never reaches the network.
import { createHash } from 'node:crypto'
import { writeFileSync } from 'node:fs'
import { itemsData as data } from './items_data.mjs'
import { loadModCatalog } from './mod_catalog.mjs'

const HELMINTH = 'Helminth'

// The package's files by build category, and which of their entries are objects a build is for.
const OBJECT_SOURCES = [
  ['warframe', 'Warframes', (item) => item.productCategory === 'Suits'],
  ['mech', 'Warframes', (item) => item.productCategory === 'MechSuits'],
  ['primary', 'Primary', () => true],
  ['secondary', 'Secondary', () => true],
  ['melee', 'Melee', (item) => item.type === 'Melee'],
  ['companion', 'Sentinels', () => true],
  ['companion', 'Pets', (item) => item.type === 'Pets'],
  ['archwing', 'Archwing', () => true],
  ['archgun', 'Arch-Gun', () => true],
  ['archmelee', 'Arch-Melee', () => true],
]

const number = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0)

function abilities(item, zh) {
  const zhByUnique = new Map((zh?.abilities ?? []).map((ability) => [ability.abilityUniqueName, ability.abilityName]))
  return (item.abilities ?? []).map((ability) => ({
    unique: ability.uniqueName,
    name: ability.name,
    nameZh: zhByUnique.get(ability.uniqueName) ?? '',
    icon: '',
  }))
}

function object(category, item, i18n) {
  const zh = i18n[item.uniqueName]?.zh
  const polarities = { mod: item.polarities ?? [] }
  if (item.aura) polarities.aura = item.aura
  if (item.stancePolarity) polarities.stance = item.stancePolarity
  if (item.exilusPolarity) polarities.exilus = item.exilusPolarity
  return {
    unique_name: item.uniqueName,
    category,
    name_en: item.name,
    name_zh: zh?.name ?? '',
    icon: '',
    polarities,
    stats: {
      health: number(item.health),
      shield: number(item.shield),
      armor: number(item.armor),
      power: number(item.power),
      sprintSpeed: number(item.sprintSpeed),
    },
    abilities: abilities(item, zh),
  }
}

export function buildObjects(files, i18n) {
  return OBJECT_SOURCES.flatMap(([category, file, wanted]) => files[file].filter(wanted).map((item) => object(category, item, i18n)))
}

// The Helminth's own abilities, then what the other frames can give: a frame's last ability
// (its ultimate) is never infused, and a Prime gives what its base frame gives, so only base
// frames are listed.
export function buildHelminthPool(frames, i18n) {
  const entry = (frame) => {
    const zh = i18n[frame.uniqueName]?.zh
    return (ability) => ({ frameName: frame.name, frameNameZh: zh?.name ?? '', ability })
  }
  const helminth = frames.find((frame) => frame.name === HELMINTH)
  const own = helminth ? abilities(helminth, i18n[helminth.uniqueName]?.zh).map(entry(helminth)) : []
  const givers = frames.filter((frame) => frame.productCategory === 'Suits' && !frame.isPrime && !/ (Prime|Umbra)$/.test(frame.name))
  const given = givers.flatMap((frame) => abilities(frame, i18n[frame.uniqueName]?.zh).slice(0, 3).map(entry(frame)))
  return [...own, ...given]
}

export function loadBuildCatalog() {
  const i18n = data('i18n')
  const files = Object.fromEntries([...new Set(OBJECT_SOURCES.map(([, file]) => file))].map((file) => [file, data(file)]))
  const body = {
    mods: loadModCatalog().map((mod) => ({ ...mod, icon: mod.unique_name })),
    objects: buildObjects(files, i18n),
    helminth: buildHelminthPool(files.Warframes, i18n),
  }
  // The service reloads its tables when this changes, so it is the content's own digest.
  const version = createHash('sha256').update(JSON.stringify(body)).digest('hex').slice(0, 16)
  return { version, ...body }
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const out = process.argv[2]
  if (!out) throw new Error('usage: node build_catalog.mjs OUT.json')
  writeFileSync(out, JSON.stringify(loadBuildCatalog()))
}
