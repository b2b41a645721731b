import { describe, expect, it } from 'vitest'
import { normalizeQuote } from './quote'

describe('normalizeQuote', () => {
  it.each([
    [
      'price 0 and no status is empty',
      { slug: 'Forma_Blueprint', price: 0 },
      { slug: 'forma_blueprint', price: 0, status: 'empty', hasData: false, samples: [] },
    ],
    ['a price and no status is fresh', { slug: 'a', price: 12 }, { price: 12, status: 'fresh', hasData: true }],
    ['the top-ten average stands in for the price', { slug: 'a', top10Average: 8, status: 'stale' }, { price: 8, status: 'stale' }],
    ['the average is the last resort', { slug: 'a', average: 5 }, { price: 5 }],
    ['a price that is no positive number is 0', { slug: 'a', price: '9', ducats: -4 }, { price: 0, ducats: 0 }],
    ['the error text of either field', { slug: 'a', status: 'error', error: 'down' }, { lastError: 'down', fetchedAt: null }],
    [
      'three cheapest samples, ties by volume, volume at least 1',
      {
        slug: 'a',
        top10: [
          { price: 9, volume: 1 },
          { price: 5, volume: 0 },
          { price: 5, volume: 3 },
          { price: 0, volume: 9 },
          { price: 7 },
          { price: 4, volume: -2 },
        ],
      },
      {
        samples: [
          { price: 4, volume: 1 },
          { price: 5, volume: 3 },
          { price: 5, volume: 1 },
        ],
        hasData: true,
        status: 'empty',
      },
    ],
    ['samples under their other name', { slug: 'a', samples: [{ price: 3, volume: 2 }] }, { samples: [{ price: 3, volume: 2 }] }],
  ])('%s', (_, answer, expected) => {
    expect(normalizeQuote(answer)).toMatchObject(expected)
  })
})
