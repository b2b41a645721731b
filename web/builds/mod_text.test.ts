import { describe, expect, it } from 'vitest'
import { translateModLine, translateModLines } from './mod_text'

describe('translateModLine', () => {
  it.each([
    ['+15% Ability Strength', '+15% 技能强度'],
    ['-30% Ability Efficiency', '-30% 技能效率'],
    ['+100% Critical Chance (x2 for Heavy Attacks)', '+100% 暴击几率（重击×2）'],
    ['+60% Fire Rate (x2 for Bows)', '+60% 射速（弓箭×2）'],
    ['+90% <DT_FIRE_COLOR>Heat', '+90% 火焰'],
    ['+90% <DT_FIRE_COLOR>Heat damage', '+90% 火焰伤害'],
    ['<DT_FIRE_COLOR>Blaze', '火焰 Blaze'],
    ['+20% <DT_SENTIENT>', '+20% Tau'],
    ['On Kill: +50% Critical Chance for 6s', '击杀时：+50% 暴击几率持续 6s'],
    ['On Energy Pickup: +10 Shield', '拾取能量球时：+10 护盾'],
    ['On Kill: On Headshot: +5 Health', '击杀时：Headshot: +5 生命值'],
    ['On 火焰: +1 Armor', '火焰异常时：+1 护甲'],
    ['On 火: +1', '火: +1'],
    ['The colon stays) more', 'colon stays) 更多'],
    ['+25% Fire Rate to Pistols', '+25% 对手枪的射速'],
    ['Zorblax the unknown thing', 'Zorblax unknown thing'],
    ['+10% Reload Speed\\n+10% Damage', '+10% 装填速度\n+10% 伤害'],
    ['Enemies within 10m are knocked down', '10m 内敌人击倒'],
  ])('%s', (line, chinese) => {
    expect(translateModLine(line)).toBe(chinese)
  })
})

describe('translateModLines', () => {
  it.each([
    [[], []],
    [[''], []],
    [['  ', '\n', '\\n'], []],
    [['+15% Ability Strength\n+10% Ability Duration'], ['+15% 技能强度', '+10% 技能持续时间']],
  ])('%j gives %j', (lines, chinese) => {
    expect(translateModLines(lines)).toEqual(chinese)
  })

  it('keeps markup as text', () => {
    expect(translateModLines(['<img src=x onerror=alert(1)> +5 Armor'])).toEqual(['<img src=x onerror=alert(1)> +5 护甲'])
  })
})

describe('long lines', () => {
  const repeated = (pieces: string[]) => Array.from({ length: 10_000 }, (_, i) => pieces[i % pieces.length]).join(' ')

  it('translates a 10,000-word line of rewrite openings that never close', () => {
    const out = translateModLine(repeated(['per', 'heat', 'status', '(exclude', 'on', 'the']))
    expect(out.startsWith('每层火焰异常 (exclude 每层火焰异常')).toBe(true)
    expect(out).not.toMatch(/\bthe\b|\bon\b/)
  })

  it('leaves an unclosed trigger opening of 10,000 words as words', () => {
    expect(translateModLine(`on ${repeated(['x'])}`)).toBe(repeated(['x']))
  })
})

describe('status rewrites', () => {
  it.each([
    ['+1 per Heat Status', '+1 每层火焰异常'],
    ['+5% per Slash Status stacks', '+5% 每层切割异常层'],
    ['Corrosive Status stacks', '腐蚀异常层数'],
    ['+1 per Zorb Status', '+1 每 Zorb Status'],
  ])('%s', (line, chinese) => {
    expect(translateModLine(line)).toBe(chinese)
  })
})
