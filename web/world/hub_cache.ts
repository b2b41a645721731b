// The deck's per-module answer cache and the rule of when a module is asked again. The cache
// belongs to this module, not to the page, so leaving the deck and coming back within one
// page load finds the answers still there.
import { reactive } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import { heartbeatOf, moduleOf } from './hub_registry'
import type { WorldResponse } from './world_api'

export interface HubEntry {
  resp: WorldResponse | null
  loading: boolean
  error: string
  /** Client time of the last good load, 0 before one. */
  fetchedAt: number
}

const entries = reactive(new Map<string, HubEntry>())

export function hubEntry(key: string): HubEntry {
  if (!entries.has(key)) entries.set(key, { resp: null, loading: false, error: '', fetchedAt: 0 })
  return entries.get(key)!
}

const BAD_ANSWER = '数据链响应异常'

function isWorldResponse(answer: unknown): answer is WorldResponse {
  return typeof answer === 'object' && answer !== null && 'data' in answer
}

export async function loadHubModule(key: string): Promise<void> {
  const entry = hubEntry(key)
  const module = moduleOf(key)
  if (entry.loading || !module) return
  entry.loading = true
  try {
    const answer = await module.load()
    if (!isWorldResponse(answer)) throw new Error(BAD_ANSWER)
    entry.resp = { ...answer, clientAt: new Date().toISOString() }
    entry.error = ''
    entry.fetchedAt = Date.now()
  } catch (error) {
    entry.error = errorMessage(error, '加载失败')
  } finally {
    entry.loading = false
  }
}

/** Loads the module when it has no answer or its answer is older than its heartbeat. */
export async function ensureFresh(key: string): Promise<void> {
  const entry = hubEntry(key)
  if (entry.resp && Date.now() - entry.fetchedAt <= heartbeatOf(key)) return
  await loadHubModule(key)
}

const EXPIRY_KEY = /expiry|到期|到达|离开|时刻/
const MAX_DEPTH = 5

/** The soonest future moment named anywhere in the answer's data, or null. */
export function earliestExpiry(resp: WorldResponse | null, now = Date.now()): number | null {
  let soonest: number | null = null
  const take = (time: number) => (soonest = soonest === null ? time : Math.min(soonest, time))
  const walk = (value: unknown, depth: number) => {
    if (depth > MAX_DEPTH || typeof value !== 'object' || value === null) return
    for (const [key, item] of Object.entries(value)) {
      if (key === '剩余秒' && typeof item === 'number' && item > 0) take(now + item * 1000)
      else if (EXPIRY_KEY.test(key) && typeof item === 'string') {
        const time = Date.parse(item)
        if (Number.isFinite(time) && time > now) take(time)
      } else walk(item, depth + 1)
    }
  }
  walk(resp?.data, 0)
  return soonest
}

const MIN_REFRESH_MS = 12_000
const AFTER_EXPIRY_MS = 8_000

/** Shortly after the soonest expiry, but never sooner than 12 s nor later than the heartbeat. */
export function refreshDelay(key: string, resp: WorldResponse | null, now = Date.now()): number {
  const expiry = earliestExpiry(resp, now)
  const untilExpiry = expiry === null ? Infinity : expiry - now + AFTER_EXPIRY_MS
  return Math.max(MIN_REFRESH_MS, Math.min(untilExpiry, heartbeatOf(key)))
}
