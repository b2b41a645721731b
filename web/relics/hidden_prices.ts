// The price items the user hid from the price pages, kept in local storage.

export const HIDDEN_PRICES_KEY = 'wf-price-hidden'

export function loadHiddenPriceItems(storage: () => Storage = () => localStorage): Set<string> {
  try {
    const list: unknown = JSON.parse(storage().getItem(HIDDEN_PRICES_KEY) ?? '[]')
    return new Set(Array.isArray(list) ? list.map(String) : [])
  } catch {
    return new Set()
  }
}

export function saveHiddenPriceItems(items: ReadonlySet<string>, storage: () => Storage = () => localStorage): void {
  try {
    storage().setItem(HIDDEN_PRICES_KEY, JSON.stringify([...items]))
  } catch {
    // Private mode or a full quota: the set still holds for this page.
  }
}

export function isPriceHidden(items: ReadonlySet<string>, item: { name?: string; nameEn?: string }): boolean {
  return (!!item.name && items.has(item.name)) || (!!item.nameEn && items.has(item.nameEn.toLowerCase()))
}
