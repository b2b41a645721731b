import { describe, expect, it } from 'vitest'
import { appealDecisionRefusal, liftConfirmText, penaltyConfirmText, penaltyRefusal } from './penalty_rules'

describe('penalty confirms', () => {
  it.each([
    ['小明', 'room_create_ban', '7', '确定对「小明」执行「禁建房 7 天」吗？'],
    ['小明', 'account_ban', ' 30 ', '确定对「小明」执行「封号 30 天」吗？'],
    ['小明', 'match_ban', '', '确定对「小明」执行「禁赛（永久）」吗？'],
    ['小明', 'warn', '  ', '确定对「小明」执行「警告（永久）」吗？'],
    ['<img src=x onerror=alert(1)>', 'warn', '3', '确定对「<img src=x onerror=alert(1)>」执行「警告 3 天」吗？'],
  ])('%s, %s, days "%s"', (name, action, days, text) => {
    expect(penaltyConfirmText(name, action, days)).toBe(text)
  })

  it('asks before lifting, naming the user', () => {
    expect(liftConfirmText('小明')).toBe('解除对「小明」的处罚吗？')
  })
})

describe('refusals before sending', () => {
  it.each([
    ['reduced', '', '减期请先填天数'],
    ['reduced', '   ', '减期请先填天数'],
    ['reduced', '3', ''],
    ['upheld', '', ''],
    ['revoked', '', ''],
  ])('appeal %s with days "%s"', (decision, days, refusal) => {
    expect(appealDecisionRefusal(decision, days)).toBe(refusal)
  })

  it.each([
    ['', '请填写处罚理由'],
    ['  ', '请填写处罚理由'],
    ['刷屏', ''],
  ])('penalty reason "%s"', (reason, refusal) => {
    expect(penaltyRefusal(reason)).toBe(refusal)
  })
})
