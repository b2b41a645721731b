import { expect, it } from 'vitest'
import { portOf, settingsForm, settingsRecord, syncResultText } from './settings_rules'

it.each([
  ['abc', 465],
  ['', 465],
  ['0', 465],
  [' 587 ', 587],
  ['25', 25],
])('port %j is saved as %i', (text, port) => {
  expect(portOf(text)).toBe(port)
})

it('never fills the password from the service', () => {
  const stored = { smtpHost: 'smtp.example.org', smtpPort: 587, smtpUser: 'a@b.c', smtpPass: 'secret', smtpPassSet: true }
  expect(settingsForm(stored)).toEqual({
    smtpHost: 'smtp.example.org',
    smtpPort: '587',
    smtpUser: 'a@b.c',
    smtpPass: '',
    smtpFrom: '',
    warframeSyncUrl: '',
  })
})

it('sends texts trimmed, the port as a number and the password as typed', () => {
  const form = { smtpHost: ' h ', smtpPort: 'abc', smtpUser: ' u ', smtpPass: ' p ', smtpFrom: ' f ', warframeSyncUrl: ' https://x/ ' }
  expect(settingsRecord(form)).toEqual({
    smtpHost: 'h',
    smtpPort: 465,
    smtpUser: 'u',
    smtpPass: ' p ',
    smtpFrom: 'f',
    warframeSyncUrl: 'https://x/',
  })
})

it.each([
  [
    { synced: true, count: 12 },
    { text: '战甲已同步（共 12 个）', ok: true },
  ],
  [{ synced: false }, { text: '未执行同步：请先保存「战甲同步地址」', ok: false }],
])('sync answer %j', (answer, shown) => {
  expect(syncResultText(answer)).toEqual(shown)
})
