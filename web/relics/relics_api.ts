// The service's relic, market, nickname and profile paths. The answers are typed here; the
// loaders that read them are handed these calls, so no other module names a path.
import { api } from '../account/api'
import type { AliasesAnswer } from './aliases'
import type { CatalogAnswer } from './catalog'
import type { ProfileState } from './profile_settings'
import type { QuotesAnswer } from './quote_requests'
import type { RelicsAnswer } from './relic_table'

const segment = (value: string) => encodeURIComponent(value)

function quotesPath(slugs: readonly string[], refresh = false): string {
  const query = new URLSearchParams({ slugs: slugs.join(',') })
  if (refresh) query.set('refresh', '1')
  return `/api/market/quotes?${query}`
}

export const relicsApi = {
  relics: () => api.get<RelicsAnswer>('/api/relics'),
  catalog: () => api.get<CatalogAnswer>('/api/market/catalog'),
  quotes: (slugs: readonly string[], refresh = false) => api.get<QuotesAnswer>(quotesPath(slugs, refresh)),
  aliases: () => api.get<AliasesAnswer>('/api/aliases'),
  profileState: () => api.get<ProfileState>('/api/profile/state'),
  setProfileSetting: (key: string, value: unknown) => api.put<ProfileState>(`/api/profile/settings/${segment(key)}`, { value }),
}
