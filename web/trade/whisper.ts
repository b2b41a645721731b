// The in-game whisper texts of an item order and of a riven listing, ready to paste into the game's chat.
import { rivenPolarity, traitText, type ListingRole, type RivenListing } from './riven_estimate'
import { itemNameOf, maxRankOf, type TradeCatalog } from './shared'
import type { TradeClaim, TradeOrder } from './trade_types'

function hostOf(url: string): string {
  try {
    return new URL(url).hostname
  } catch {
    return ''
  }
}

/** The service's address as players type it: the built-in site's host, else the product's own. */
export const SITE_ADDRESS = hostOf(__SITE_URL__) || 'corvel.lab'

const twoPlaces = (value: number) => Math.round(value * 100) / 100

function itemText(catalog: TradeCatalog, order: TradeOrder): string {
  const name = itemNameOf(catalog, order.slug)
  if (order.subjectRank !== null && order.subjectRank !== undefined) return `${name} 等级 ${order.subjectRank}`
  return maxRankOf(catalog, order.slug) === null ? name : `${name} 不限等级`
}

function priceText(catalog: TradeCatalog, order: TradeOrder, role: 'owner' | 'taker', claim: TradeClaim | undefined, q: number): string {
  const { terms } = order
  const base = claim?.opt === 'base' && terms.base ? terms.base : undefined
  if (terms.items.length && base === undefined) {
    const parts = [
      ...(terms.plat > 0 ? [`${terms.plat} 白金`] : []),
      ...terms.items.map(
        (item) =>
          `${itemNameOf(catalog, item.slug)}${item.rank !== undefined && item.rank !== null ? `·等级 ${item.rank}` : ''} x${item.qty}`,
      ),
    ]
    if (!parts.length) return '免费送'
    const toMe = (order.direction === 'sell' && role === 'owner') || (order.direction === 'buy' && role === 'taker')
    return `${toMe ? '需要向我支付' : '需要向你支付'} ${parts.join(' + ')}`
  }
  const unit = base ?? ((order.platEq ?? 0) > 0 ? (order.platEq as number) : terms.plat)
  if (!(unit > 0)) return '免费送'
  if (q === 1) return `共 ${twoPlaces(unit)} 白金`
  return `单价值 ${twoPlaces(unit)} 白金，共 ${twoPlaces(unit * q)} 白金`
}

export function orderWhisperText(
  catalog: TradeCatalog,
  order: TradeOrder,
  role: 'owner' | 'taker',
  claim?: TradeClaim,
  site = SITE_ADDRESS,
): string {
  const addressee = role === 'taker' ? order.owner.name : (claim?.takerName ?? order.counterparty?.name ?? '')
  const q = role === 'owner' && claim ? claim.qty : (claim?.qty ?? (order.claimedQty || order.qty))
  const price = priceText(catalog, order, role, claim, q)
  const verb = role === 'taker' ? '认领了你的挂单' : '的挂单被你认领'
  const ask = price === '免费送' ? '感谢大佬的馈赠什么时候可以交易？' : '请问现在方便交易吗？'
  return `/w ${addressee} 你好！我在集市${verb}：「${itemText(catalog, order)}」x${q}，${price}；${ask}(${site})`
}

/** The riven whisper for the seller, or for the claimer (any other role). */
export function rivenWhisperText(listing: RivenListing, role: ListingRole | null, site = SITE_ADDRESS): string {
  const seller = role === 'seller'
  const addressee = seller ? (listing.claimer_name ?? '') : listing.seller_name
  const traits = (listing.traits ?? []).map((trait) => traitText(trait, null)).join(' ')
  const polarity = rivenPolarity(listing.polarity)?.label ?? (listing.polarity || '—')
  const body = `「${listing.weaponFamily} 紫卡」${traits} · 极性 ${polarity} · 共 ${listing.price} 白金`
  const verb = seller ? '你认领了我的紫卡挂单' : '我认领了你的紫卡挂单'
  return `/w ${addressee} 你好！集市紫卡区：${verb}：${body}；请问现在方便交易吗？(${site})`
}
