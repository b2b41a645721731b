import { describe, expect, it } from 'vitest'
import { compareVersions, isForcedUpdate, offeredRelease, releaseDownloadUrl, sizeText } from './release'

describe('versions', () => {
  it.each([
    ['1.0.3', '1.0.2', 1],
    ['1.0.2', '1.0.2', 0],
    ['1.0.1', '1.0.2', -1],
    ['1.10.0', '1.9.9', 1],
    ['2', '1.9.9', 1],
    ['1.0', '1.0.0', 0],
    ['1.x.1', '1.0.0', 1],
    ['1.0.0.9', '1.0.0', 0],
  ])('%s against %s is %i', (a, b, order) => {
    expect(compareVersions(a, b)).toBe(order)
  })

  it.each([
    ['1.0.3', { forced: false }],
    ['1.1.0', { forced: false }],
    ['1.2.0', { forced: true }],
    ['2.0.0', { forced: true }],
    ['1.0.2', null],
    ['0.9.9', null],
    ['', null],
  ])('current 1.0.2, latest %j offers %j', (latest, offer) => {
    expect(offeredRelease({ version: latest }, '1.0.2', null)).toEqual(offer)
  })

  it('a forced update is forced whatever the skip', () => {
    expect(isForcedUpdate('1.2.0', '1.0.5')).toBe(true)
    expect(offeredRelease({ version: '2.0.0' }, '1.0.2', '2.0.0')).toEqual({ forced: true })
  })

  it.each([
    ['1.1.0', '1.1.0', null],
    ['1.1.0', '1.1.1', { forced: false }],
    ['1.1.1', '1.1.0', null],
  ])('after skipping %s, latest %s offers %j', (skipped, latest, offer) => {
    expect(offeredRelease({ version: latest }, '1.0.2', skipped)).toEqual(offer)
  })
})

it.each([
  [1_572_864, '1.5 MB'],
  [1_048_576, '1.0 MB'],
  [500_000, '488 KB'],
  [0, '0 KB'],
])('%i bytes read %s', (bytes, text) => {
  expect(sizeText(bytes)).toBe(text)
})

describe('the download address', () => {
  const BASE = 'http://127.0.0.1:5173'
  it.each([
    ['/download/latest', 'http://127.0.0.1:5173/download/latest'],
    ['/download/v2.tar.gz?x=1', 'http://127.0.0.1:5173/download/v2.tar.gz?x=1'],
    [undefined, 'http://127.0.0.1:5173/download/latest'],
    ['@evil.example/x', 'http://127.0.0.1:5173/download/latest'],
    ['//evil.example/x', 'http://127.0.0.1:5173/download/latest'],
    ['/\\evil.example/x', 'http://127.0.0.1:5173/download/latest'],
    ['https://evil.example/x', 'http://127.0.0.1:5173/download/latest'],
    ['download/latest', 'http://127.0.0.1:5173/download/latest'],
  ])('%j goes to %s', (latestUrl, url) => {
    expect(releaseDownloadUrl(BASE, latestUrl)).toBe(url)
  })
})
