import { describe, expect, it } from 'vitest'
import { appealDecisionRefusal, liftConfirmText, penaltyRefusal } from './penalty_rules'

describe('the lift confirm', () => {
  it('names the user as plain text', () => {
    expect(liftConfirmText('<img src=x onerror=alert(1)>')).toBe('解除对「<img src=x onerror=alert(1)>」的处罚吗？')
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
