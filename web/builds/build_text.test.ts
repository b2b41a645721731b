import { describe, expect, it } from 'vitest'
import type { BuildSlot } from './build_slot'
import { buildToText, type BuildSummary } from './build_text'
import { catalogMod } from './catalog_fixture'
import { placeMod } from './drain'

const named = (key: string, name_zh: string, name_en = 'Some Mod'): BuildSlot => ({ key, polarity: '', name_zh, name_en })
const build = (slots: BuildSlot[], extra: Partial<BuildSummary> = {}): BuildSummary => ({
  title: '日常',
  itemName: 'Excalibur',
  category: 'warframe',
  formaCount: 0,
  slots,
  ...extra,
})

describe('buildToText', () => {
  it('writes every part of a full warframe build', () => {
    const slots: BuildSlot[] = [
      named('aura', '钢铁充能'),
      named('exilus', '', 'Power Drift'),
      named('mod0', '聚精会神'),
      { key: 'mod1', polarity: 'madurai' },
      named('mod2', '', 'Streamline'),
      named('arcane0', '能量充溢'),
      { key: 'arcane1', polarity: '', item_unique: '/Lotus/Upgrades/CosmeticEnhancers/Some' },
      { key: 'shard0', polarity: '', shard_color: 'crimson', shard_effect: '+10% 技能强度', shard_tau: true },
      { key: 'shard1', polarity: '', shard_color: 'azure', shard_effect: '' },
      { key: 'shard2', polarity: '', shard_color: 'mystery' },
      { key: 'shard3', polarity: '' },
    ]
    expect(buildToText(build(slots, { formaCount: 3 }))).toBe(
      [
        '【日常】Excalibur（战甲） 3极化',
        '光环：钢铁充能',
        'MOD：聚精会神 / Streamline',
        '延展：Power Drift',
        '赋能：能量充溢 / 空',
        '源力石：陶熔绯红(+10% 技能强度) / 蔚蓝 / mystery',
      ].join('\n'),
    )
  })

  it.each([
    [build([]), '【日常】Excalibur（战甲）'],
    [build([], { category: 'melee', itemName: 'Nikana', formaCount: 1 }), '【日常】Nikana（近战） 1极化'],
    [build([], { category: 'hoverboard' }), '【日常】Excalibur（hoverboard）'],
    [build([named('stance', '', 'Tempo Royale')], { category: 'melee' }), '【日常】Excalibur（近战）\n架势：Tempo Royale'],
    [build([{ key: 'aura', polarity: 'madurai' }]), '【日常】Excalibur（战甲）\n光环：空'],
    [build([{ key: 'exilus', polarity: '', name_zh: '只有中文' }]), '【日常】Excalibur（战甲）'],
    [
      build([
        { key: 'mod0', polarity: '' },
        { key: 'arcane0', polarity: '' },
      ]),
      '【日常】Excalibur（战甲）',
    ],
  ])('%j -> %j', (summary, text) => {
    expect(buildToText(summary)).toBe(text)
  })

  it('names real catalogue mods by their Chinese names', () => {
    const intensify = catalogMod('Intensify', 'Warframe/AvatarAbilityStrengthMod')
    const text = buildToText(build([placeMod(intensify, { key: 'mod0', polarity: '' })]))
    expect(text).toBe(`【日常】Excalibur（战甲）\nMOD：${intensify.name_zh}`)
    expect(intensify.name_zh).toMatch(/\p{Script=Han}/u)
  })
})
