import { describe, expect, it } from 'vitest'
import { ARCHON_SHARDS, findShard, shardPicture } from './shards'

describe('archon shards', () => {
  it.each([
    ['crimson', false, 'crimson.png'],
    ['topaz', true, 'topaz_tau.png'],
  ])('the picture of %s (tau %s) is %s', (key, tau, file) => {
    expect(shardPicture(key, tau)).toBe(file)
  })

  it.each([
    ['violet', '紫晶', '+30% 电击伤害'],
    ['amber', '琥珀', '+15% 施放速度'],
  ])('finds %s as %s, first effect %s', (key, label, effect) => {
    expect(findShard(key)).toMatchObject({ label, effects: expect.arrayContaining([effect]) })
  })

  it('has six colours of five effects each, in order', () => {
    expect(ARCHON_SHARDS.map((shard) => shard.key)).toEqual(['crimson', 'azure', 'amber', 'emerald', 'violet', 'topaz'])
    expect(ARCHON_SHARDS.every((shard) => shard.effects.length === 5)).toBe(true)
    expect(findShard('mystery')).toBeUndefined()
  })
})
