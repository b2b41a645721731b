// Writes the world's vocabulary from the pinned world-state data package, as one JSON text in
// a C++ raw string literal: node world_data.mjs OUT.inc
// Star-chart nodes with their faction and mission type, mission types, factions, sortie bosses
// and modifiers, syndicates, fissure tiers and the steel path's honours, each with its Chinese
// name, and the items of the rotations from the item package. The package's Chinese tables mix traditional characters in; they are written simplified.
import { readFileSync, writeFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { dirname, join } from 'node:path'
import * as OpenCC from 'opencc-js'
import { itemsData } from './items_data.mjs'

const require = createRequire(import.meta.url)
// The package's entry is dist/exports.mjs; its tables sit beside it.
const dataFolder = join(dirname(require.resolve('warframe-worldstate-data')), 'data')
const simplified = OpenCC.Converter({ from: 'tw', to: 'cn' })

function table(name, language = '') {
  return JSON.parse(readFileSync(join(dataFolder, language, name), 'utf8'))
}

function zh(text) {
  return simplified(String(text ?? '').trim())
}

// "Galatea (Neptune)" -> ["Galatea", "Neptune"]
function nodeParts(value) {
  const match = /^(.*?)\s*\(([^)]*)\)$/.exec(value ?? '')
  return match ? [match[1], match[2]] : [value ?? '', '']
}

function missionTypes() {
  const en = table('missionTypes.json')
  const cn = table('missionTypes.json', 'zh')
  return Object.keys(en)
    .filter((key) => key !== 'MT_DEFAULT')
    .map((key) => ({ key, en: en[key].value, zh: zh(cn[key]?.value ?? en[key].value) }))
}

function factions() {
  const en = table('factionsData.json')
  const cn = table('factionsData.json', 'zh')
  return Object.keys(en).map((key) => ({ key, en: en[key].value, zh: zh(cn[key]?.value ?? en[key].value) }))
}

// Nodes that host ordinary missions of a known type against a known faction.
function nodes(types, factionList) {
  const en = table('solNodes.json')
  const cn = table('solNodes.json', 'zh')
  const typeOf = new Map(types.map((type) => [type.en, type]))
  const factionOf = new Map(factionList.map((faction) => [faction.en, faction]))
  const out = []
  for (const [id, node] of Object.entries(en)) {
    const type = typeOf.get(node.type)
    const faction = factionOf.get(node.enemy)
    if (!type || !faction || !['Grineer', 'Corpus', 'Infested', 'Corrupted'].includes(faction.en)) continue
    const [nameEn, systemEn] = nodeParts(node.value)
    const [nameZh, systemZh] = nodeParts(zh(cn[id]?.value ?? node.value))
    if (!systemEn) continue
    out.push({
      id,
      name: nameZh || nameEn,
      system: systemZh || systemEn,
      faction: faction.zh,
      factionEn: faction.en,
      type: type.zh,
      typeEn: type.en,
    })
  }
  return out
}

// The relays the void trader visits.
function relays() {
  const en = table('solNodes.json')
  const cn = table('solNodes.json', 'zh')
  return Object.entries(en)
    .filter(([id, node]) => node.type === 'Relay' && / Relay \(/.test(node.value) && id.endsWith('HUB'))
    .map(([id, node]) => ({ id, name: zh(cn[id]?.value ?? node.value) }))
}

function arcanes() {
  const cn = table('arcanes.json', 'zh')
  return table('arcanes.json').map((arcane, i) => ({ en: arcane.name, zh: zh(cn[i]?.name ?? arcane.name).replace(/\s+赋能$/, ' 赋能') }))
}

function sortie() {
  const en = table('sortieData.json')
  const cn = table('sortieData.json', 'zh')
  const bosses = Object.entries(en.bosses).map(([key, boss]) => ({
    key,
    en: boss.name,
    zh: zh(cn.bosses[key]?.name ?? boss.name),
    faction: boss.faction,
  }))
  const modifiers = Object.keys(en.modifierTypes).map((key) => ({
    key,
    zh: zh(cn.modifierTypes[key] ?? en.modifierTypes[key]),
    desc: zh(cn.modifierDescriptions?.[key] ?? en.modifierDescriptions?.[key] ?? ''),
  }))
  return { bosses, modifiers }
}

function syndicates() {
  const en = table('syndicatesData.json')
  const cn = table('syndicatesData.json', 'zh')
  return Object.entries(en).map(([key, syndicate]) => ({ key, en: syndicate.name, zh: zh(cn[key]?.name ?? syndicate.name) }))
}

function fissureTiers() {
  const cn = table('fissureModifiers.json', 'zh')
  return Object.entries(cn).map(([key, tier]) => ({ key, zh: zh(tier.value), num: tier.num }))
}

function steelPath() {
  const en = table('steelPath.json')
  const cn = table('steelPath.json', 'zh')
  const honour = (list, cnList) => list.map((entry, i) => ({ en: entry.name, zh: zh(cnList?.[i]?.name ?? entry.name), cost: entry.cost }))
  return { rotation: honour(en.rotation, cn.rotation), evergreen: honour(en.evergreen, cn.evergreen) }
}

// Items of the world's rotations from the item package: the warframes and the Incarnon
// geneses of the circuit, the primed mods of the void trader's stock.
function items() {
  const i18n = itemsData('i18n')
  const named = (item) => ({ en: item.name, zh: zh(i18n[item.uniqueName]?.zh?.name ?? item.name), path: item.uniqueName })
  const frames = itemsData('Warframes').filter((item) => item.productCategory === 'Suits' && !item.isPrime)
  const geneses = itemsData('Misc').filter((item) => / Incarnon Genesis$/.test(item.name))
  const primed = itemsData('Mods').filter((item) => /^Primed /.test(item.name) && !/Archwing/.test(item.uniqueName))
  // The resources invasions pay out: the three research resources and the rare catalysts.
  const rewardNames = [
    'Fieldron',
    'Detonite Injector',
    'Mutagen Mass',
    'Orokin Catalyst',
    'Orokin Reactor',
    'Exilus Warframe Adapter',
    'Forma',
  ]
  const rare = new Set(['Orokin Catalyst', 'Orokin Reactor', 'Exilus Warframe Adapter', 'Forma'])
  const resources = [...itemsData('Resources'), ...itemsData('Misc')]
  const invasionRewards = rewardNames
    .map((name) => resources.find((item) => item.name === name))
    .filter(Boolean)
    .map((item) => ({ ...named(item), rare: rare.has(item.name) }))
  const byName = (a, b) => a.en.localeCompare(b.en, 'en')
  return {
    warframes: frames.map(named).sort(byName),
    geneses: geneses.map(named).sort(byName),
    primedMods: primed.map(named).sort(byName),
    invasionRewards,
  }
}

export function worldData() {
  const types = missionTypes()
  const factionList = factions()
  return {
    missionTypes: types,
    factions: factionList,
    nodes: nodes(types, factionList),
    relays: relays(),
    arcanes: arcanes(),
    sortie: sortie(),
    syndicates: syndicates(),
    fissureTiers: fissureTiers(),
    steelPath: steelPath(),
    ...items(),
  }
}

const out = process.argv[2]
if (!out) throw new Error('usage: node world_data.mjs OUT.inc')
const text = JSON.stringify(worldData())
if (text.includes(')world"')) throw new Error('the data would end the raw string literal')
writeFileSync(out, `R"world(${text})world"\n`)
