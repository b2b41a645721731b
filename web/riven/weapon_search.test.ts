import { describe, expect, it } from 'vitest'
import { testWeapon } from './riven_test_support'
import { dotsText, searchRivenWeapons } from './weapon_search'

const weapons = [
  testWeapon({ slug: 'kuva_bramma', en: 'Kuva Bramma', zh: '赤毒布拉玛', family: 'Kuva Bramma', dots: 2 }),
  testWeapon({ slug: 'acceltra_prime', en: 'Acceltra Prime', zh: '迅发电浆炮 Prime', family: 'Acceltra', dots: 1 }),
  testWeapon({ slug: 'acceltra', en: 'Acceltra', zh: '迅发电浆炮', family: 'Acceltra', dots: 2 }),
  testWeapon({ slug: 'boltor', en: 'Boltor', zh: '螺钉步枪', family: 'Boltor', dots: 3 }),
  testWeapon({ slug: 'boltor_prime', en: 'Boltor Prime', zh: '螺钉步枪 Prime', family: 'Boltor', dots: 2 }),
  testWeapon({ slug: 'telos_boltor', en: 'Telos Boltor', zh: '泰罗斯螺钉步枪', family: 'Boltor', dots: 3 }),
]

describe('weapon search', () => {
  it.each([
    ['', []],
    ['   ', []],
    ['boltor', [['Boltor', '螺钉步枪', 3, 'boltor']]],
    ['  BOLT ', [['Boltor', '螺钉步枪', 3, 'boltor']]],
    [
      'prime',
      [
        ['Acceltra', '迅发电浆炮', 1, 'acceltra_prime'],
        ['Boltor', '螺钉步枪', 1, 'boltor_prime'],
      ],
    ],
    [
      'ra',
      [
        ['Kuva Bramma', '赤毒布拉玛', 1, 'kuva_bramma'],
        ['Acceltra', '迅发电浆炮', 2, 'acceltra'],
      ],
    ],
    [
      'b',
      [
        ['Boltor', '螺钉步枪', 3, 'boltor'],
        ['Kuva Bramma', '赤毒布拉玛', 1, 'kuva_bramma'],
      ],
    ],
    ['迅发', [['Acceltra', '迅发电浆炮', 2, 'acceltra']]],
  ])('"%s" offers each family once, best rank first', (text, expected) => {
    expect(searchRivenWeapons(weapons, text).map((o) => [o.family, o.name, o.count, o.representative.slug])).toEqual(expected)
  })

  it('offers at most twelve families', () => {
    const many = Array.from({ length: 20 }, (_, i) => testWeapon({ slug: `gun_${i}`, en: `Gun ${i}`, family: `Gun ${i}` }))
    expect(searchRivenWeapons(many, 'gun')).toHaveLength(12)
  })

  it.each([
    [1, '\u25cf\u25cb\u25cb\u25cb\u25cb'],
    [5, '\u25cf\u25cf\u25cf\u25cf\u25cf'],
  ])('shows %i dots of five', (dots, text) => {
    expect(dotsText(dots)).toBe(text)
  })
})
