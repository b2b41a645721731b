import { describe, expect, it } from 'vitest'
import { compactKey, nameKey, setBaseName, setSlugOf, slugFromName, withoutQuantity } from './names'

const catalog = new Map([[nameKey('侍刃 Prime 蓝图'), 'nikana_prime_blueprint']])

describe('slugFromName', () => {
  it.each([
    ['Volt Prime Neuroptics Blueprint', 'volt_prime_neuroptics_blueprint'],
    [withoutQuantity('2 x Forma Blueprint'), 'forma_blueprint'],
    [withoutQuantity('2X Forma Blueprint'), 'forma_blueprint'],
    ['Cobra & Crane Prime Hilt', 'cobra_and_crane_prime_hilt'],
    ["Ayatan 'Vaya' Sculpture", 'ayatan_vaya_sculpture'],
    ['侍刃 Prime 蓝图', 'nikana_prime_blueprint'],
    ['Braton Prime 枪管', 'braton_prime_barrel'],
    ['Trinity Prime 神经光元', 'trinity_prime_neuroptics_blueprint'],
    // A rest that is no ASCII name has no slug of its own: no shared "_barrel" price.
    ['布莱顿枪管', ''],
    ['布莱顿 Prime 枪管', ''],
    ['枪管', ''],
    ['未知物品', ''],
  ])('%s -> "%s"', (name, slug) => {
    expect(slugFromName(name, catalog)).toBe(slug)
  })
})

describe('setSlugOf', () => {
  it.each([
    ['Volt Prime', 'volt_prime_set'],
    ['Volt Prime Set', 'volt_prime_set_set'],
    ['伏特 Prime', ''],
    ['---', ''],
  ])('%s -> "%s"', (name, slug) => {
    expect(setSlugOf(name)).toBe(slug)
  })
})

describe('setBaseName', () => {
  it.each([
    ['Volt Prime Neuroptics Blueprint', 'Volt Prime'],
    ['Volt Prime Chassis Blueprint', 'Volt Prime'],
    ['Paris Prime Upper Limb', 'Paris Prime'],
    ['Braton Prime Set', 'Braton Prime'],
    ['布莱顿 Prime 一套', '布莱顿 Prime'],
    ['史提托双枪 Prime 枪管', '史提托双枪 Prime'],
    ['Trinity Prime 头部神经光元', 'Trinity Prime'],
    ['  Forma   Blueprint ', 'Forma'],
    ['Blueprint', 'Blueprint'],
  ])('%s -> %s', (name, base) => {
    expect(setBaseName(name)).toBe(base)
  })
})

describe('keys', () => {
  it.each([
    [' Volt  Prime-Neuroptics_Blue/print ', 'voltprimeneuropticsblueprint', 'voltprimeneuropticsblueprint'],
    ['侍刃 Prime · 蓝图', '侍刃prime·蓝图', '侍刃prime蓝图'],
  ])('%s', (name, compact, key) => {
    expect([compactKey(name), nameKey(name)]).toEqual([compact, key])
  })
})
