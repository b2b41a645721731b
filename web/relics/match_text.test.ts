import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { matchSegments } from './match_text'
import MatchText from './MatchText.vue'

describe('matching a query in a text', () => {
  it.each([
    [
      'every case-insensitive occurrence',
      'Lex Prime lex',
      'LEX',
      [
        ['Lex', true],
        [' Prime ', false],
        ['lex', true],
      ],
    ],
    [
      'a trimmed query',
      '古纪 A1',
      ' a1 ',
      [
        ['古纪 ', false],
        ['A1', true],
      ],
    ],
    ['no occurrence', 'Forma', 'x', [['Forma', false]]],
    ['an empty query', 'Forma', '  ', [['Forma', false]]],
    [
      'pattern characters as plain text',
      'a(b)*c',
      '(b)*',
      [
        ['a', false],
        ['(b)*', true],
        ['c', false],
      ],
    ],
    [
      'a text whose lower case is longer',
      'İstanbul ist',
      'ist',
      [
        ['İstanbul ', false],
        ['ist', true],
      ],
    ],
  ])('%s', (_, text, query, segments) => {
    expect(matchSegments(text, query).map((segment) => [segment.text, segment.match])).toEqual(segments)
  })

  it.each([
    ['<img src=x onerror=alert(1)>', 'img'],
    ['Braton (Prime)', '('],
  ])('shows %s as text with %s marked', (text, query) => {
    const view = mount(MatchText, { props: { text, query } })
    expect(view.text()).toBe(text)
    expect(view.find('img').exists()).toBe(false)
    expect(view.findAll('mark').map((mark) => mark.text())).toEqual([query])
  })

  it('shows a query made of markup as text', () => {
    const text = 'x <img src=x onerror=alert(1)> y'
    const view = mount(MatchText, { props: { text, query: '<img src=x onerror=alert(1)>' } })
    expect(view.text()).toBe(text)
    expect(view.element.querySelectorAll('img')).toHaveLength(0)
    expect(view.find('mark').text()).toBe('<img src=x onerror=alert(1)>')
  })
})
