import { describe, expect, it } from 'vitest'
import { ApiError } from './api_error'
import { afterSignIn, failureText, loginView, registerProblem, resetProblem, verificationEmail } from './login_rules'

const GAME_ID_TEXT = '游戏 ID 需以字母开头，3-16 位，仅支持字母、数字和下划线'
const PASSWORD_TEXT = '密码需为 6 到 128 位字母、数字或符号'
const valid = { username: 'abc', email: 'a@b.c', password: 'secret', confirm: 'secret' }

describe('registration checks', () => {
  it.each([
    ['ab', GAME_ID_TEXT],
    ['1abc', GAME_ID_TEXT],
    ['ab-c', GAME_ID_TEXT],
    ['a'.repeat(17), GAME_ID_TEXT],
    ['abc', undefined],
    ['a_' + '1'.repeat(14), undefined],
    ['  abc  ', undefined],
  ])('game ID %j -> %j', (username, problem) => {
    expect(registerProblem({ ...valid, username })).toBe(problem)
  })

  it.each([
    ['pass word', PASSWORD_TEXT],
    ['密码密码密码', PASSWORD_TEXT],
    ['abc123中', PASSWORD_TEXT],
    ['x'.repeat(5), PASSWORD_TEXT],
    ['x'.repeat(129), PASSWORD_TEXT],
    ['x'.repeat(6), undefined],
    ['x'.repeat(128), undefined],
    ['!~#$%^&*()', undefined],
  ])('password %j -> %j', (password, problem) => {
    expect(registerProblem({ ...valid, password, confirm: password })).toBe(problem)
  })

  it.each([
    [{ email: '  ' }, '请输入邮箱'],
    [{ email: 'pilot.example.com' }, '邮箱格式不正确'],
    [{ email: 'pilot@' }, '邮箱格式不正确'],
    [{ email: '@example.com' }, '邮箱格式不正确'],
    [{ email: 'pi@lot@example.com' }, '邮箱格式不正确'],
    [{ email: 'pi lot@example.com' }, '邮箱格式不正确'],
    [{ email: ' pilot@example.com ', password: 'x' }, PASSWORD_TEXT],
    [{ confirm: 'other1' }, '两次输入的密码不一致'],
    [{ username: 'x', email: '' }, GAME_ID_TEXT],
  ])('%j -> %s (checks in order)', (change, problem) => {
    expect(registerProblem({ ...valid, ...change })).toBe(problem)
  })
})

describe('reset checks', () => {
  const form = { email: 'a@b.c', code: '123456', password: 'x', confirm: 'x' }
  it.each([
    [{ code: '12345' }, '请输入邮箱和 6 位验证码'],
    [{ code: '1234567' }, '请输入邮箱和 6 位验证码'],
    [{ email: ' ' }, '请输入邮箱和 6 位验证码'],
    [{ password: '12345', confirm: '12345' }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ password: 'pass word', confirm: 'pass word' }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ password: '密码密码密码', confirm: '密码密码密码' }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ password: 'x'.repeat(129), confirm: 'x'.repeat(129) }, '新密码需为 6 到 128 位字母、数字或符号'],
    [{ password: 'x'.repeat(128), confirm: 'x'.repeat(128) }, undefined],
    [{ code: ' 123456 ', password: 'secret', confirm: 'secreT' }, '两次输入的密码不一致'],
  ])('%j -> %j', (change, problem) => {
    expect(resetProblem({ ...form, password: 'secret', confirm: 'secret', ...change })).toBe(problem)
  })
})

describe('going on after signing in', () => {
  it.each([
    [{ next: '/team/ABC123' }, '/team/ABC123'],
    [{ next: 'https://x' }, '/'],
    [{ next: '//x' }, '/'],
    [{ next: '/\\x' }, '/'],
    [{ returnTo: '/friends' }, '/friends'],
    [{ next: '/a', returnTo: '/b' }, '/a'],
    [{ next: ['/a', '/b'] }, '/'],
    [{}, '/'],
  ])('%j -> %s', (query, target) => {
    expect(afterSignIn(query)).toBe(target)
  })
})

describe('answers of the service', () => {
  it.each([
    [new ApiError('邮箱未验证', 403, { needsVerification: true, email: 'svc@x.y' }), 'svc@x.y'],
    [new ApiError('邮箱未验证', 403, { needsVerification: true }), 'typed@x.y'],
    [new ApiError('密码错误', 401, { error: '密码错误' }), undefined],
    [new ApiError('无法连接服务器', 0, null), undefined],
    ['boom', undefined],
  ])('%j needs verification of %j', (error, email) => {
    expect(verificationEmail(error, 'typed@x.y')).toBe(email)
  })

  it.each([
    [new ApiError('邮箱或密码错误', 401, null), '邮箱或密码错误'],
    [new Error('x'), 'x'],
    ['text', '请求失败，请稍后再试'],
    [undefined, '请求失败，请稍后再试'],
  ])('%j shows %s', (error, text) => {
    expect(failureText(error)).toBe(text)
  })

  it.each([
    ['register', 'register'],
    ['oops', 'login'],
    [undefined, 'login'],
    [['reset'], 'login'],
  ])('view %j opens %s', (query, view) => {
    expect(loginView(query)).toBe(view)
  })
})
