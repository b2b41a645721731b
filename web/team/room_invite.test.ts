import { describe, expect, it } from 'vitest'
import { friendRoomLine, inviteCandidates, inviteLink, shareOutcome, type InviteFriend } from './room_invite'

const friend = (userId: string, fields: Partial<InviteFriend> = {}): InviteFriend => ({
  userId,
  friendshipId: `f${userId}`,
  name: `n${userId}`,
  online: true,
  lfg: false,
  room: null,
  ...fields,
})

describe('the invite list', () => {
  it('offers online friends who are not in the room, in their order', () => {
    const friends = [friend('2'), friend('3', { online: false }), friend('4'), friend('5')]
    const members = [{ userId: '1' }, { userId: 4 as unknown as string }]
    expect(inviteCandidates(friends, members).map((f) => f.userId)).toEqual(['2', '5'])
  })

  it.each([
    { room: null, line: '' },
    {
      room: { code: 'XYZ789', name: '车', era: '古纪', members: 3, capacity: 4, hasPassword: false, joinLocked: false },
      line: 'XYZ789 · 3/4',
    },
  ])('a friend in room $room.code shows "$line"', ({ room, line }) => {
    expect(friendRoomLine({ room })).toBe(line)
  })
})

describe('the share button', () => {
  it.each([
    { origin: 'http://127.0.0.1:5173', password: '', link: 'http://127.0.0.1:5173/team/ABC123' },
    { origin: 'https://team.example/', password: 'Ab12', link: 'https://team.example/team/ABC123?pwd=Ab12' },
  ])('links $origin with password "$password"', ({ origin, password, link }) => {
    expect(inviteLink(origin, 'ABC123', password)).toBe(link)
  })

  it.each([
    { copied: true, hasPassword: true, carried: true, label: '链接已复制', toast: '邀请链接已复制，已包含房间密码，请只发给可信的队友' },
    { copied: true, hasPassword: true, carried: false, label: '链接已复制', toast: '邀请链接已复制，但需要把房间密码另行告知队友' },
    { copied: true, hasPassword: false, carried: false, label: '链接已复制', toast: '' },
    { copied: false, hasPassword: true, carried: true, label: '复制失败，请手动复制', toast: '' },
  ])('copied $copied, password $hasPassword, carried $carried', ({ copied, hasPassword, carried, label, toast }) => {
    expect(shareOutcome(copied, hasPassword, carried)).toEqual({ label, toast })
  })
})
