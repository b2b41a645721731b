// The words and small functions every team-room page shares.
import { PRESET_ERAS, REFINEMENTS } from '../relics/vocab'
import { relicEraColor } from '../relics/format'

export { PRESET_ERAS, PRESET_ERAS as ERAS, REFINEMENTS }

export type RoomKind = 'starchart' | 'storm' | 'custom'
export type RecommendMode = 'platinum' | 'ducats' | 'ratio'

export const ROOM_KINDS: ReadonlyArray<{ value: RoomKind; label: string; desc: string }> = [
  { value: 'starchart', label: '星球', desc: '星图普通裂隙 · 四人开核桃' },
  { value: 'storm', label: '九重天', desc: '航道星舰虚空风暴' },
  { value: 'custom', label: '自定义', desc: '自由玩法 / 事项组队 · 可开 6 人' },
]

export function roomKindLabel(kind: string | null | undefined): string {
  const wanted = kind || 'starchart'
  return (ROOM_KINDS.find((entry) => entry.value === wanted) ?? ROOM_KINDS[0]).label
}

export const RECOMMEND_MODES: ReadonlyArray<{ value: RecommendMode; label: string }> = [
  { value: 'platinum', label: '白金价值' },
  { value: 'ducats', label: '杜卡德金币价值' },
  { value: 'ratio', label: '杜卡德 / 白金比值' },
]

export const RECOMMEND_MODE_LABELS: Readonly<Record<string, string>> = Object.fromEntries(
  RECOMMEND_MODES.map((mode) => [mode.value, mode.label]),
)

export const REPORT_REASONS: ReadonlyArray<{ value: string; label: string }> = [
  { value: 'afk', label: '挂机' },
  { value: 'fake_drop', label: '虚假出货' },
  { value: 'room_grief', label: '房间捣乱' },
  { value: 'spam_ads', label: '刷屏广告' },
  { value: 'cheat', label: '作弊' },
  { value: 'other', label: '其他' },
]

export const QUICK_PHRASES = ['大家好', '人齐开车', '光辉走起', '有人出金吗', '我出铜', '我出银', '收车了', '感谢组队'] as const

/** How long a member may stay silent before the others see them as away. */
export const PRESENCE_STALE_MS = 75_000

const NAME_COLORS = [
  'var(--orange)',
  'var(--blue)',
  'var(--green)',
  'var(--title-accent)',
  'var(--red)',
  'var(--holo)',
  'var(--ducat-text)',
  'var(--era-meso)',
]
const NAME_INK_COLORS = [
  'var(--orange-ink)',
  'var(--blue)',
  'var(--green)',
  'var(--title-accent)',
  'var(--red)',
  'var(--holo-ink)',
  'var(--ducat-subtle)',
  'var(--era-meso)',
]

/** A stable colour slot per user, so a name keeps its colour on every page and every reload. */
export function nameColorIndex(id: unknown): number {
  const text = String(id ?? '')
  let hash = 0
  for (let i = 0; i < text.length; i++) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) >>> 0
  return hash % NAME_COLORS.length
}

export function nameColor(id: unknown): string {
  return NAME_COLORS[nameColorIndex(id)]
}

export function nameInkColor(id: unknown): string {
  return NAME_INK_COLORS[nameColorIndex(id)]
}

export function formatDuration(ms: number): string {
  const total = Math.max(0, Math.floor((Number.isFinite(ms) ? ms : 0) / 1000))
  const hours = Math.floor(total / 3600)
  const minutes = Math.floor((total % 3600) / 60)
  const seconds = String(total % 60).padStart(2, '0')
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, '0')}:${seconds}` : `${minutes}:${seconds}`
}

const PASSWORD_ALPHABET = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'
const PASSWORD_LENGTH = 6

// Drawn from the platform's cryptographic source: a room password guards who may sit down,
// and a fraction's base-36 tail can also come out shorter than six characters.
export function randomRoomPassword(): string {
  // 252 is the largest multiple of 36 below 256: bytes above it would favour the first letters.
  const accepted = 252
  let password = ''
  while (password.length < PASSWORD_LENGTH) {
    for (const byte of crypto.getRandomValues(new Uint8Array(PASSWORD_LENGTH * 2))) {
      if (byte < accepted && password.length < PASSWORD_LENGTH) password += PASSWORD_ALPHABET[byte % PASSWORD_ALPHABET.length]
    }
  }
  return password
}

export interface TitleChip {
  displayName: string
  color: string
}

export function titleChipOf(holder: { title?: { displayName?: string; color?: string } | null } | null | undefined): TitleChip | null {
  const title = holder?.title
  if (!title?.displayName) return null
  return { displayName: title.displayName, color: title.color || 'var(--title-accent)' }
}

const ERA_SLUGS = ['lith', 'meso', 'neo', 'axi', 'requiem', 'vanguard'] as const

function presetIndex(era: string): number {
  return (PRESET_ERAS as readonly string[]).indexOf(era)
}

export function isPresetEra(era: unknown): boolean {
  return typeof era === 'string' && presetIndex(era) >= 0
}

export function eraSlug(era: string): string {
  return ERA_SLUGS[presetIndex(era)] ?? 'custom'
}

export function eraColorVar(era: string): string {
  return isPresetEra(era) ? relicEraColor(era) : 'var(--holo)'
}
