// A small catalogue and reward list for the market's tests.
import type { CatalogItem } from '../relics/catalog'
import type { RewardEntry } from '../relics/reward_index'
import type { TradeCatalog } from './shared'
import type { TradeOrder } from './trade_types'

const item = (slug: string, name: string, extra: Partial<CatalogItem> = {}): CatalogItem => ({
  slug,
  name,
  names: [name, slug.replace(/_/g, ' ')],
  ducats: 0,
  tags: [],
  ...extra,
})
const reward = (slug: string, name: string): RewardEntry => ({
  key: slug,
  name,
  nameEn: slug,
  slug,
  ducats: 45,
  rarity: '罕见',
  sources: [],
  relics: [],
})

export function testCatalog(): TradeCatalog {
  const items = [
    item('blind_rage', '盲怒', { maxRank: 10, tags: ['mod'], rarity: 'rare' }),
    item('ash_prime_set', 'Ash Prime 一套', { tags: ['set', 'prime', 'warframe'] }),
    item('nova_prime_set', 'Nova Prime 一套', { tags: ['set', 'prime'] }),
    item('ember', 'Ember', { tags: ['warframe'] }),
  ]
  return {
    items,
    bySlug: new Map(items.map((entry) => [entry.slug, entry])),
    rewards: [
      reward('ash_prime_chassis', 'Ash Prime 机体'),
      reward('ash_prime_neuroptics', 'Ash Prime 头部神经光元'),
      reward('ash_prime_systems', 'Ash Prime 系统'),
      reward('ash_prime_blueprint', 'Ash Prime 蓝图'),
      reward('lex_prime_barrel', 'Lex Prime 枪管'),
    ],
  }
}

export function testOrder(fields: Partial<TradeOrder> = {}): TradeOrder {
  return {
    id: '7',
    slug: 'blind_rage',
    direction: 'sell',
    qty: 5,
    claimedQty: 0,
    terms: { plat: 15, items: [] },
    platEq: 15,
    visible: true,
    pending: false,
    subjectRank: null,
    status: 'open',
    owner: { id: '1', name: '卖家甲', title: null, presence: 'online', badge: 'good' },
    claims: [],
    ...fields,
  }
}
