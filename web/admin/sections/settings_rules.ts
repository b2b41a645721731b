// The service settings as the console edits them. The mail password is never read back: the form
// starts with it empty, and an empty password asks the service to keep the stored one.
import type { SettingsBody } from '../admin_types'

export const DEFAULT_SMTP_PORT = 465

export interface SettingsForm {
  smtpHost: string
  smtpPort: string
  smtpUser: string
  smtpPass: string
  smtpFrom: string
  warframeSyncUrl: string
}

/** What the form reads of the service's answer; whatever it says of the password is left out. */
export interface StoredSettings {
  smtpHost?: string
  smtpPort?: number | string
  smtpUser?: string
  smtpFrom?: string
  warframeSyncUrl?: string
}

const text = (value: unknown) => (typeof value === 'string' ? value : '')

export function settingsForm(stored: StoredSettings): SettingsForm {
  return {
    smtpHost: text(stored.smtpHost),
    smtpPort: String(portOf(String(stored.smtpPort ?? ''))),
    smtpUser: text(stored.smtpUser),
    smtpPass: '',
    smtpFrom: text(stored.smtpFrom),
    warframeSyncUrl: text(stored.warframeSyncUrl),
  }
}

/** The port as a number; 465 when it is not one or is 0. */
export function portOf(value: string): number {
  const port = Number(value.trim())
  return Number.isFinite(port) && port !== 0 ? port : DEFAULT_SMTP_PORT
}

export function settingsRecord(form: SettingsForm): SettingsBody {
  return {
    smtpHost: form.smtpHost.trim(),
    smtpPort: portOf(form.smtpPort),
    smtpUser: form.smtpUser.trim(),
    smtpPass: form.smtpPass,
    smtpFrom: form.smtpFrom.trim(),
    warframeSyncUrl: form.warframeSyncUrl.trim(),
  }
}

export function syncResultText(answer: { synced?: boolean; count?: number }): { text: string; ok: boolean } {
  if (answer.synced) return { text: `战甲已同步（共 ${answer.count ?? 0} 个）`, ok: true }
  return { text: '未执行同步：请先保存「战甲同步地址」', ok: false }
}
