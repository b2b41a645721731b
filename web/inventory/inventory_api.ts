// The service's inventory paths. The list answer is read into InventoryItem records here, so
// callers never meet the service's spellings.
import { api } from '../account/api'
import { readInventoryList, type InventoryItem } from './inventory_list'

/** The answer to a change of one item: its quantity afterwards (0 when it left the inventory). */
export interface QtyAnswer {
  name?: string
  qty?: number
  quantity?: number
}

export interface TradeRow {
  item: string
  qty: number
}

export interface TradeAnswer {
  kinds?: number
  totalDelta?: number
  items?: QtyAnswer[]
}

const ITEMS = '/api/inventory/items'

export const inventoryApi = {
  list: async (): Promise<InventoryItem[]> => readInventoryList(await api.get<unknown>('/api/inventory')),
  setQty: (name: string, quantity: number) => api.put<QtyAnswer>(ITEMS, { name, quantity }),
  adjust: (name: string, delta: number) => api.post<QtyAnswer>(`${ITEMS}/adjust`, { name, delta }),
  remove: (name: string) => api.del<QtyAnswer>(ITEMS, { name }),
  trade: (rows: readonly TradeRow[]) =>
    api.post<TradeAnswer>(`${ITEMS}/batch`, { items: rows.map((row) => ({ name: row.item, delta: row.qty })) }),
}
