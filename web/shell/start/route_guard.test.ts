import { describe, expect, it } from 'vitest'
import { guardDecision } from './route_guard'

const route = (name: string, fullPath: string, meta: { public?: boolean; admin?: boolean }, query = {}) => ({
  name,
  fullPath,
  meta,
  query,
})

describe('route guard', () => {
  it.each([
    ['signed out on a sign-in route', route('account', '/account', {}), false, false, { name: 'login', query: { next: '/account' } }],
    [
      'signed out keeps query and hash',
      route('team-room', '/team/ABC123?x=1#chat', {}),
      false,
      false,
      { name: 'login', query: { next: '/team/ABC123?x=1#chat' } },
    ],
    ['signed out on /admin', route('admin', '/admin', { admin: true }), false, false, { name: 'login', query: { next: '/admin' } }],
    ['non-admin on /admin', route('admin', '/admin', { admin: true }), true, false, { name: 'home' }],
    ['staff on /admin', route('admin', '/admin', { admin: true }), true, true, true],
    ['signed in on a sign-in route', route('friends', '/friends', {}), true, false, true],
    ['signed out on a public route', route('trade', '/trade', { public: true }), false, false, true],
    ['unknown path', route('not-found', '/nowhere', { public: true }), false, false, true],
    ['signed out on login', route('login', '/login', { public: true }, { next: '/friends' }), false, false, true],
    ['signed in on login with next', route('login', '/login', { public: true }, { next: '/friends' }), true, false, '/friends'],
    [
      'signed in on login, next elsewhere',
      route('login', '/login', { public: true }, { next: 'https://x' }),
      true,
      false,
      { name: 'home' },
    ],
    ['signed in on login, next another host', route('login', '/login', { public: true }, { next: '//x' }), true, false, { name: 'home' }],
    ['signed in on login without next', route('login', '/login', { public: true }), true, false, { name: 'home' }],
  ])('%s', (_name, target, signedIn, admin, decision) => {
    expect(guardDecision(target, signedIn, admin)).toEqual(decision)
  })
})
