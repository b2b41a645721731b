import { afterEach, describe, expect, it, vi } from 'vitest'
import ITEM from '../../tests/wire/inventory_item.json'
import LIST from '../../tests/wire/inventory_list.json'
import TRADE from '../../tests/wire/inventory_trade.json'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { inventoryApi } from './inventory_api'

afterEach(() => vi.unstubAllGlobals())

function serve() {
  const service = fakeService({
    'GET /api/inventory': reply(LIST),
    'PUT /api/inventory/items': reply(ITEM),
    'POST /api/inventory/items/adjust': reply(ITEM),
    'DELETE /api/inventory/items': reply({ ...ITEM, qty: 0 }),
    'POST /api/inventory/items/batch': reply(TRADE),
  })
  vi.stubGlobal('fetch', service.fetch)
  return service
}

describe('the inventory paths', () => {
  it.each([
    { call: () => inventoryApi.setQty('Forma 蓝图', 3), sent: 'PUT /api/inventory/items', body: { name: 'Forma 蓝图', quantity: 3 } },
    {
      call: () => inventoryApi.adjust('Forma 蓝图', -2),
      sent: 'POST /api/inventory/items/adjust',
      body: { name: 'Forma 蓝图', delta: -2 },
    },
    // The name travels in the body of the DELETE, never in its path.
    { call: () => inventoryApi.remove('../x?y'), sent: 'DELETE /api/inventory/items', body: { name: '../x?y' } },
    {
      call: () => inventoryApi.trade([{ item: 'Forma 蓝图', qty: 2 }]),
      sent: 'POST /api/inventory/items/batch',
      body: { items: [{ name: 'Forma 蓝图', delta: 2 }] },
    },
  ])('sends $sent', async ({ call, sent, body }) => {
    const service = serve()
    await call()
    expect(service.sent()).toEqual([sent])
    expect(service.calls[0].body).toEqual(body)
  })

  it('reads the service list into items', async () => {
    serve()
    expect(await inventoryApi.list()).toEqual([{ name: 'Forma 蓝图', qty: 3 }])
  })
})
