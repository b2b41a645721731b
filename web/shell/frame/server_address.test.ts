import { describe, expect, it } from 'vitest'
import { typedServerAddress } from './server_address'

describe('typed server address', () => {
  it.each([
    ['https://svc.example///', 'https://svc.example'],
    ['  HTTP://127.0.0.1:5173/ ', 'HTTP://127.0.0.1:5173'],
    ['ftp://svc.example', undefined],
    ['svc.example', undefined],
    ['javascript://x', undefined],
    ['', undefined],
  ])('%j -> %j', (typed, stored) => {
    expect(typedServerAddress(typed)).toBe(stored)
  })
})
