import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createProfileSettings, mirrorKey, type ProfileState } from './profile_settings'

// A profile service per user, on the real local storage of the test page.
function service() {
  const profiles = new Map<string, Record<string, unknown>>([
    ['ann', { era: '中纪', history: ['古纪 A1'] }],
    ['bob', {}],
  ])
  let user: string | null = 'ann'
  const sent: string[] = []
  const read = vi.fn(async (): Promise<ProfileState> => {
    if (user === null) throw new Error('401')
    return { settings: { ...profiles.get(user) } }
  })
  const write = vi.fn(async (key: string, value: unknown): Promise<ProfileState> => {
    if (user === null) throw new Error('401')
    sent.push(`${user}:${key}=${JSON.stringify(value)}`)
    profiles.get(user)![key] = value
    return { settings: { ...profiles.get(user) } }
  })
  const settings = createProfileSettings({ read, write, hasSession: () => user !== null, currentUser: () => user })
  return { settings, sent, read, signIn: (who: string | null) => (user = who) }
}

describe('profile settings', () => {
  beforeEach(() => localStorage.clear())

  it('reads the profile once, mirrors what it read, and sends writes in call order', async () => {
    const { settings, sent, read } = service()
    const [era, history] = await Promise.all([settings.getProfileSetting('era', '古纪'), settings.getProfileSetting('history', [])])
    expect([era, history]).toEqual(['中纪', ['古纪 A1']])
    expect(read).toHaveBeenCalledTimes(1)
    expect(localStorage.getItem(mirrorKey('ann', 'era'))).toBe('"中纪"')
    void settings.setProfileSetting('era', '后纪')
    await settings.setProfileSetting('refinement', '光辉')
    expect(sent).toEqual(['ann:era="后纪"', 'ann:refinement="光辉"'])
    expect(await settings.getProfileSetting('era', '古纪')).toBe('后纪')
    expect(await settings.getProfileSetting('lookupPanels', 'none')).toBe('none')
  })

  it('gives the next user neither the cache nor the mirror of the previous one', async () => {
    const { settings, sent, signIn } = service()
    expect(await settings.getProfileSetting('history', [])).toEqual(['古纪 A1'])
    // A write queued just before the sign-out is not sent for whoever comes next.
    const late = settings.setProfileSetting('era', '安魂')
    signIn('bob')
    await late
    expect(await settings.getProfileSetting('history', [])).toEqual([])
    expect(sent).toEqual([])
    signIn(null)
    expect(await settings.getProfileSetting('history', 'fallback')).toBe('fallback')
    expect(Object.keys(localStorage).filter((key) => key.includes('ann'))).toEqual([])
  })

  it('falls back to the mirror when the profile cannot be read, and to the fallback when the mirror is unreadable', async () => {
    const { settings, signIn } = service()
    signIn(null)
    localStorage.setItem(mirrorKey(null, 'era'), '"前纪"')
    localStorage.setItem(mirrorKey(null, 'history'), '{broken')
    expect(await settings.getProfileSetting('era', '古纪')).toBe('前纪')
    expect(await settings.getProfileSetting('history', [])).toEqual([])
    await settings.setProfileSetting('refinement', '无瑕')
    expect(localStorage.getItem('wf-v2:refinement')).toBe('"无瑕"')
  })
})
