// The alive marker: the page writes the time into browser storage while it lives, so that the
// next start can tell a fresh start (away over 15 minutes) from a reload.

export const ALIVE_KEY = 'wf-alive'
export const FRESH_AFTER_MS = 900_000
export const ALIVE_WRITE_MS = 30_000

export function isFreshStart(stored: string | null, now: number): boolean {
  const last = Number(stored ?? '')
  return now - (Number.isFinite(last) ? last : 0) > FRESH_AFTER_MS
}

const KIND_LABELS: Record<string, string> = {
  baro: '商人',
  arb: '仲裁',
  fissure: '裂隙',
  cycle: '相位',
  sortie: '突击',
  nightwave: '电波',
  dailydeal: '优惠',
  invasion: '入侵',
  bounty: '赏金',
  item: '物品',
  announce: '公告',
}

export function subscriptionKindLabel(kind: string): string {
  return KIND_LABELS[kind] ?? kind
}

export type SubscriptionLink = { route: string } | { external: string } | null

/**
 * Where a subscription's link may go: a path of this app (through the router) or a web address
 * (through the system browser). Anything else (a script address, another scheme, "//host")
 * is no link at all.
 */
export function subscriptionLink(link: string | null | undefined): SubscriptionLink {
  if (!link) return null
  if (/^\/(?![/\\])/.test(link)) return { route: link }
  if (/^https?:\/\//i.test(link)) return { external: link }
  return null
}
