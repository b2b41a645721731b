import { describe, expect, it } from 'vitest'
import { cardLinkPath, clipboardRoomCode, deepLinkRoomCode, isRoomCode, localPath, trayRoomCode } from './room_links'

describe('links from outside the page', () => {
  it.each([
    ['/team/ABC123', '/team/ABC123'],
    ['/', '/'],
    ['https://x', undefined],
    ['//x', undefined],
    ['/\\x', undefined],
    ['team', undefined],
    ['', undefined],
    [undefined, undefined],
    [['/a'], undefined],
  ])('local path %j -> %j', (value, path) => {
    expect(localPath(value)).toBe(path)
  })

  it.each([
    [['corvel://team/ab-c12x9'], 'ABC12X'],
    [['https://x/', 'corvel://team/xy12'], 'XY12'],
    [['CORVEL://team/ABC123'], undefined],
    [['corvel://room/ABC123'], undefined],
    [['corvel://team/-._'], undefined],
    [[], undefined],
    [null, undefined],
  ])('deep links %j open room %j', (urls, code) => {
    expect(deepLinkRoomCode(urls)).toBe(code)
  })

  it.each([
    ['join me: corvel://team/ab12cd now', 'AB12CD'],
    ['CORVEL://TEAM/zz9999', 'ZZ9999'],
    ['corvel://team/abc', undefined],
    ['corvel://team/abcdefghij', 'ABCDEFGH'],
    ['hello1', 'HELLO1'],
    ['hello12', undefined],
    ['hel-lo', undefined],
    ['房间码 AB12CD', undefined],
  ])('clipboard %j holds room %j', (text, code) => {
    expect(clipboardRoomCode(text)).toBe(code)
  })

  it.each([
    ['ab-c12', 'ABC12'],
    ['xyz98765', 'XYZ987'],
    ['--', undefined],
    [42, '42'],
    [null, undefined],
  ])('tray payload %j opens room %j', (payload, code) => {
    expect(trayRoomCode(payload)).toBe(code)
  })

  it.each([
    ['/trade?item=foo_bar', '/trade?item=foo_bar'],
    ['/team/ABC123', '/team/ABC123'],
    ['trade', undefined],
    ['/trade item', undefined],
    ['/a.b', undefined],
    ['//evil.example/x', undefined],
    ['/\\evil', undefined],
    [7, undefined],
  ])('card link %j -> %j', (link, path) => {
    expect(cardLinkPath(link)).toBe(path)
  })

  it.each([
    ['ABC123', true],
    ['abc123', false],
    ['ABC12', false],
    ['ABC1234', false],
    ['../x/1', false],
    [123456, false],
  ])('room code %j is valid: %s', (code, valid) => {
    expect(isRoomCode(code)).toBe(valid)
  })
})
