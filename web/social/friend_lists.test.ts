import { describe, expect, it } from 'vitest'
import { filterSortFriends, friendStatus, groupFriends, lastMsgPreview, lfgOnlineFriends, sortConversations } from './friend_lists'
import { friendOf } from './social_test_support'
import type { FriendEntry } from './social_types'

const names = (friends: FriendEntry[]) => friends.map((friend) => friend.name)

describe('friendStatus', () => {
  it.each([
    [{ online: true, ingame: true }, 'busy'],
    [{ online: true, ingame: true, away: true }, 'busy'],
    [{ online: true }, 'online'],
    [{ online: true, away: true }, 'away'],
    [{ online: false, ingame: true }, 'off'],
    [{}, 'off'],
  ])('%j is %s', (fields, status) => {
    expect(friendStatus(friendOf('1', fields))).toBe(status)
  })
})

describe('filterSortFriends', () => {
  const friends = [
    friendOf('1', { name: '张三', online: false }),
    friendOf('2', { name: '李四', online: true, away: true }),
    friendOf('3', { name: '王五', online: true }),
    friendOf('4', { name: '赵六', online: true, ingame: true }),
    friendOf('5', { name: '阿求', username: 'Seeker', online: true, lfg: true }),
    friendOf('6', { name: '安静', online: true }),
    friendOf('7', { name: '离线求队', online: false, lfg: true }),
  ]

  it.each([
    ['', true, ['赵六', '安静', '王五', '李四', '离线求队', '张三']],
    ['', false, ['赵六', '阿求', '安静', '王五', '李四', '离线求队', '张三']],
    [' SEEK ', false, ['阿求']],
    ['seek', true, []],
    ['王', true, ['王五']],
    ['user1', true, ['张三']],
  ])('query %j (hiding those looking: %s) gives %j', (query, hideLfg, expected) => {
    expect(names(filterSortFriends(friends, query, hideLfg))).toEqual(expected)
  })

  it('lfgOnlineFriends keeps those looking for a group and online', () => {
    expect(names(lfgOnlineFriends(friends))).toEqual(['阿求'])
  })
})

describe('sortConversations', () => {
  const friends = [
    friendOf('1', { name: 'b', lastMsgAt: '2026-12-17T10:00:00Z' }),
    friendOf('2', { name: 'a' }),
    friendOf('3', { name: 'c', lastMsgAt: '2026-12-17T11:00:00Z' }),
    friendOf('4', { name: 'd', lastMsgAt: 'not a time' }),
    friendOf('5', { name: 'e', lastMsgAt: '2026-12-01T00:00:00Z' }),
  ]

  it.each([
    ['', [], ['c', 'b', 'e', 'a', 'd']],
    ['', ['00000000-0000-4000-8000-000000000004'], ['d', 'c', 'b', 'e', 'a']],
    ['B', [], ['b']],
  ])('query %j with pins %j', (query, pins, expected) => {
    expect(names(sortConversations(friends, query, pins))).toEqual(expected)
  })
})

describe('groupFriends', () => {
  const groups = [
    { id: 'g1', name: '固定队', sort: 0 },
    { id: 'g2', name: '空组', sort: 1 },
  ]
  const friends = [
    friendOf('1', { name: 'a-off' }),
    friendOf('2', { name: 'b-on', online: true }),
    friendOf('3', { name: 'c-away', online: true, away: true }),
    friendOf('4', { name: 'd-game', ingame: true }),
    friendOf('5', { name: 'e-lfg', lfg: true, online: true, ingame: true }),
    friendOf('6', { name: 'f-group', online: true, groupId: 'g1' }),
    friendOf('7', { name: 'g-lost-group', groupId: 'gone' }),
    friendOf('8', { name: 'h-pinned', online: true, groupId: 'g1' }),
  ]
  const pins = [friends[7].friendshipId]
  const sections = (query = '') =>
    groupFriends(friends, query, pins, groups).map((section) => [section.key, section.label, names(section.items), section.custom ?? false])

  it('orders pins, those looking, every custom group, then status buckets', () => {
    expect(sections()).toEqual([
      ['pin', '置顶', ['h-pinned'], false],
      ['0', '求队中', ['e-lfg'], false],
      ['g:g1', '固定队', ['f-group'], true],
      ['g:g2', '空组', [], true],
      ['1', '游戏中', ['d-game'], false],
      ['2', '在线', ['b-on'], false],
      ['3', '暂离', ['c-away'], false],
      ['4', '离线', ['a-off', 'g-lost-group'], false],
    ])
  })

  it('a search leaves custom groups and drops empty buckets', () => {
    expect(sections('b-')).toEqual([
      ['g:g1', '固定队', [], true],
      ['g:g2', '空组', [], true],
      ['2', '在线', ['b-on'], false],
    ])
  })
})

describe('lastMsgPreview', () => {
  it.each([
    [undefined, '开始聊天'],
    ['', '开始聊天'],
    ['短消息', '短消息'],
    ['长'.repeat(30), '长'.repeat(24)],
  ])('%j reads %j', (lastMsg, preview) => {
    expect(lastMsgPreview(friendOf('1', { lastMsg }))).toBe(preview)
  })
})
