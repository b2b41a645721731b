import { describe, expect, it } from 'vitest'
import { abilityCostText, costNumber, pickerCostText } from './ability_text'

describe('ability cost texts', () => {
  it.each([
    [{ cost: 25, drain: 2.5 }, 130, 160, '17.5 + 1.09/s'],
    [{ cost: 50 }, 180, 100, '12.5'],
    [{ cost: 75 }, 100, 100, '75'],
    [{ drain: 4 }, 100, 200, '2/s'],
    [{}, 100, 100, '—'],
  ])('%j at efficiency %i and duration %i reads %s', (ability, efficiency, duration, text) => {
    expect(abilityCostText(ability, efficiency, duration)).toBe(text)
  })

  it.each([
    [12.5, '12.5'],
    [10, '10'],
    [1.094, '1.09'],
    [1.1, '1.1'],
    [0, '0'],
  ])('%d shows as %s', (value, text) => {
    expect(costNumber(value)).toBe(text)
  })

  it.each([
    [{ cost: 25, drain: 2.5 }, '25 + 2.5/s能'],
    [{}, '0能'],
  ])('the picker shows %j as %s', (ability, text) => {
    expect(pickerCostText(ability)).toBe(text)
  })
})
