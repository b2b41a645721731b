import { describe, expect, it } from 'vitest'
import { readInventoryList } from './inventory_list'

describe('the list answer', () => {
  it.each([
    ['items under `items`', { items: [{ name: ' Forma  蓝图 ', qty: 3 }] }, [{ name: 'Forma 蓝图', qty: 3 }]],
    ['a bare list', [{ item: 'Forma 蓝图', quantity: '2' }], [{ name: 'Forma 蓝图', qty: 2 }]],
    ['`name` before `item`, `qty` before `quantity`', [{ name: 'a', item: 'b', qty: 1, quantity: 9 }], [{ name: 'a', qty: 1 }]],
    ['whole quantities', [{ name: 'a', qty: 2.9 }], [{ name: 'a', qty: 2 }]],
    [
      'empty names and quantities of 0 dropped',
      [{ name: '', qty: 1 }, { name: 'a', qty: 0 }, { name: 'b', qty: -3 }, { name: 'c', qty: 'x' }, null, 5],
      [],
    ],
    ['anything else', { data: [] }, []],
    ['nothing', null, []],
  ])('%s', (_, answer, items) => expect(readInventoryList(answer)).toEqual(items))
})
