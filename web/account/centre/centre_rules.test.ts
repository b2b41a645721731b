import { describe, expect, it } from 'vitest'
import { ApiError } from '../api_error'
import {
  BAND_TEXTS,
  cooldownAfterSend,
  creditBand,
  creditDescription,
  gaugeOffset,
  passwordProblem,
  penaltyLabel,
  playerIdOf,
  retryAfterOf,
  reviewStatus,
} from './centre_rules'

describe('the code cooldown', () => {
  it.each([
    [{ cooldownSec: 0 }, 60],
    [{}, 60],
    [null, 60],
    [{ cooldownSec: 45 }, 45],
    [{ cooldownSec: 12.2 }, 13],
    [{ cooldownSec: 'x' }, 60],
  ])('a sent code answering %j cools down %i s', (answer, seconds) => {
    expect(cooldownAfterSend(answer)).toBe(seconds)
  })

  it.each([
    [new ApiError('太频繁', 429, { retryAfter: 37 }), 37],
    [new ApiError('太频繁', 429, { retryAfter: 36.1 }), 37],
    [new ApiError('太频繁', 429, { retryAfter: 0 }), undefined],
    [new ApiError('太频繁', 429, null), undefined],
    [new ApiError('失败', 500, { retryAfter: 37 }), undefined],
    ['429', undefined],
  ])('%o -> %s', (error, wait) => {
    expect(retryAfterOf(error)).toBe(wait)
  })
})

describe('the password form', () => {
  const valid = { oldPassword: 'old-pass', code: ' 123456 ', newPassword: 'new-pass!', confirm: 'new-pass!' }
  it.each([
    [{}, undefined],
    [{ oldPassword: '' }, '请输入当前密码'],
    // The new password is checked before the code is looked at.
    [{ newPassword: 'new pass', confirm: 'new pass', code: '' }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ newPassword: '12345', confirm: '12345' }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ newPassword: '新密码新密码', confirm: '新密码新密码' }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ newPassword: 'x'.repeat(129), confirm: 'x'.repeat(129) }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ newPassword: 'x'.repeat(128), confirm: 'x'.repeat(128) }, undefined],
    [{ confirm: 'new-pass?' }, '两次输入的新密码不一致'],
    [{ code: '12345' }, '请输入 6 位数字验证码'],
    [{ code: '12a456' }, '请输入 6 位数字验证码'],
  ])('%j -> %s', (change, problem) => {
    expect(passwordProblem({ ...valid, ...change })).toBe(problem)
  })
})

describe('credit bands', () => {
  it.each([
    [59, 'poor', '信誉偏低'],
    [60, 'fair', '信誉稳健'],
    [79, 'fair', '信誉稳健'],
    [80, 'good', '信誉优秀'],
    [100, 'good', '信誉优秀'],
  ] as const)('%i is %s (%s)', (score, band, tone) => {
    expect(creditBand(score)).toBe(band)
    expect(BAND_TEXTS[creditBand(score)].tone).toBe(tone)
  })

  it.each([
    [100, '满额 100 分殿堂级信誉'],
    [130, '满额 100 分殿堂级信誉'],
    [99, '信用良好'],
    [59, '存在多起扣分'],
  ])('%i reads %s', (score, start) => {
    expect(creditDescription(score).startsWith(start)).toBe(true)
  })

  it.each([
    [0, 314.2],
    [59, 128.8],
    [100, 0],
    [130, 0],
    [-5, 314.2],
  ])('a score of %i leaves %d of the ring', (score, offset) => {
    expect(gaugeOffset(score)).toBe(offset)
  })
})

describe('a pasted player id', () => {
  it.each([
    ['42', '42'],
    ['  1024 ', '1024'],
    ['9'.repeat(18), '9'.repeat(18)],
    ['9'.repeat(19), undefined],
    ['', undefined],
    ['12a4', undefined],
    ['-3', undefined],
    ['0f8fad5b-d9cb-469f-a165-70867728950e', undefined],
  ])('%j -> %s', (text, id) => {
    expect(playerIdOf(text)).toBe(id)
  })
})

describe('labels', () => {
  it.each([
    ['warn', '警告'],
    ['match_ban', '禁赛'],
    ['room_create_ban', '禁建房'],
    ['account_ban', '封号'],
    ['mute', 'mute'],
    ['', '处罚'],
    [undefined, '处罚'],
  ])('penalty %j is %s', (action, label) => {
    expect(penaltyLabel(action)).toBe(label)
  })

  it.each([
    ['pending', '待审', 'warning'],
    ['dismissed', '已驳回', 'dim'],
    ['actioned', '已处罚', 'bad'],
    ['upheld', '已维持', 'good'],
    ['reduced', '已减期', 'good'],
    ['revoked', '已撤销', 'good'],
    ['escalated', 'escalated', 'dim'],
    ['', '—', 'dim'],
  ])('status %j is %s in the %s tone', (status, label, tone) => {
    expect(reviewStatus(status)).toEqual({ label, tone })
  })
})
