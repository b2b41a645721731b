// Writes every riven weapon's slug with its family, from the same list the riven pages ship
// with, as C++ initialisers: node riven_weapon_families.mjs OUT.inc
// The service checks a listing's weapon against it.
import { writeFileSync } from 'node:fs'
import { readRivenWeapons } from './riven_weapons.mjs'

const out = process.argv[2]
if (!out) throw new Error('usage: node riven_weapon_families.mjs OUT.inc')
writeFileSync(
  out,
  readRivenWeapons()
    .map((weapon) => `{${JSON.stringify(weapon.slug)}, ${JSON.stringify(weapon.family)}},\n`)
    .join(''),
)
