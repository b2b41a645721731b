// The notification and sound settings of one page: read once through their validators, so
// that a stale or hand-edited settings file always loads as something the page can use.
import { defineStore } from 'pinia'
import { reactive, toRefs } from 'vue'
import { settingsGet, settingsSet } from '../settings'

export interface Tone {
  key: string
  label: string
  /** Frequency in Hz, start and length in seconds. */
  notes: readonly (readonly [number, number, number])[]
}

export const NOTIFY_TONES: readonly Tone[] = [
  {
    key: 'ding',
    label: '叮咚',
    notes: [
      [880, 0, 0.09],
      [1174.66, 0.08, 0.15],
    ],
  },
  { key: 'tick', label: '嗒', notes: [[1400, 0, 0.06]] },
  {
    key: 'drop',
    label: '落音',
    notes: [
      [620, 0, 0.09],
      [440, 0.07, 0.14],
    ],
  },
  {
    key: 'pulse',
    label: '双响',
    notes: [
      [980, 0, 0.07],
      [980, 0.1, 0.07],
    ],
  },
  {
    key: 'chirp',
    label: '哨音',
    notes: [
      [720, 0, 0.05],
      [1440, 0.04, 0.11],
    ],
  },
]

export interface SoundCategory {
  key: string
  label: string
  description: string
  kinds: readonly string[]
}

export const SOUND_CATEGORIES: readonly SoundCategory[] = [
  { key: 'trade', label: '交易动态', description: '认领 / 成交 / 解除 / 撤单', kinds: ['trade'] },
  { key: 'trade_watch', label: '关注物品', description: '有新挂单提醒', kinds: ['trade_watch'] },
  { key: 'friend_msg', label: '好友私聊', description: '私信消息', kinds: ['friend_msg'] },
  { key: 'friend_online', label: '好友上线', description: '上线提醒', kinds: ['friend_online'] },
  {
    key: 'friend_req',
    label: '好友请求',
    description: '请求 / 通过 / 组队邀请',
    kinds: ['friend', 'friend_request', 'friend_accept', 'friend_invite', 'room_knock'],
  },
  { key: 'world', label: '订阅提醒', description: '虚空商人 / 仲裁 / 周期相位', kinds: ['world'] },
  { key: 'room', label: '组队消息', description: '房成员进出 / 轮次 / @我', kinds: ['room'] },
  {
    key: 'moderation',
    label: '安全通知',
    description: '举报回执 / 处罚',
    kinds: ['moderation', 'report_result', 'penalty', 'appeal_result'],
  },
  { key: 'announce', label: '公告', description: '站点公告', kinds: ['announce'] },
]

export function soundCategoryOf(kind: string): string | undefined {
  return kind ? SOUND_CATEGORIES.find((category) => category.kinds.includes(kind))?.key : undefined
}

export const NOTIFY_MODES = ['hidden', 'always', 'off'] as const
export type NotifyMode = (typeof NOTIFY_MODES)[number]

/** A category's tone, or "mute" for none. */
export type ToneChoice = string

export interface NotifySettings {
  loaded: boolean
  soundOn: boolean
  tone: string
  toneMap: Record<string, ToneChoice>
  notifyMode: NotifyMode
  dndIngame: boolean
}

type SettingField = Exclude<keyof NotifySettings, 'loaded'>

const SETTING_KEYS: Record<SettingField, string> = {
  soundOn: 'sound_on',
  tone: 'sound_tone',
  toneMap: 'sound_tones',
  notifyMode: 'notify_mode',
  dndIngame: 'dnd_ingame',
}

const isTone = (value: unknown): value is string => NOTIFY_TONES.some((tone) => tone.key === value)

export function validTone(value: unknown): string {
  return isTone(value) ? value : 'ding'
}

export function validToneMap(value: unknown): Record<string, ToneChoice> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return {}
  return Object.fromEntries(Object.entries(value).filter(([, tone]) => tone === 'mute' || isTone(tone)))
}

// "notify_foreground" is the earlier on/off form of the mode: on meant "always".
export function validNotifyMode(mode: unknown, legacyForeground: unknown): NotifyMode {
  if (NOTIFY_MODES.includes(mode as NotifyMode)) return mode as NotifyMode
  return legacyForeground === true ? 'always' : 'hidden'
}

// The page's one record of these settings, read once: the gate, the tones and the settings
// card all read it.
export const useNotifySettings = defineStore('notifySettings', () => {
  const settings = reactive<NotifySettings>({
    loaded: false,
    soundOn: true,
    tone: 'ding',
    toneMap: {},
    notifyMode: 'hidden',
    dndIngame: false,
  })
  let loading: Promise<void> | undefined

  function load(): Promise<void> {
    loading ??= Promise.all([
      settingsGet<unknown>(SETTING_KEYS.soundOn, true),
      settingsGet<unknown>(SETTING_KEYS.tone, 'ding'),
      settingsGet<unknown>(SETTING_KEYS.toneMap, {}),
      settingsGet<unknown>(SETTING_KEYS.notifyMode, ''),
      settingsGet<unknown>('notify_foreground', false),
      settingsGet<unknown>(SETTING_KEYS.dndIngame, false),
    ]).then(([soundOn, tone, toneMap, mode, foreground, dnd]) => {
      Object.assign(settings, {
        soundOn: soundOn !== false,
        tone: validTone(tone),
        toneMap: validToneMap(toneMap),
        notifyMode: validNotifyMode(mode, foreground),
        dndIngame: dnd === true,
        loaded: true,
      })
    })
    return loading
  }

  async function set<F extends SettingField>(field: F, value: NotifySettings[F]): Promise<void> {
    settings[field] = value
    await settingsSet(SETTING_KEYS[field], value)
  }

  async function setCategoryTone(category: string, tone: ToneChoice | ''): Promise<void> {
    const { [category]: _replaced, ...others } = settings.toneMap
    await set('toneMap', tone ? { ...others, [category]: tone } : others)
  }

  return { ...toRefs(settings), load, set, setCategoryTone }
})
