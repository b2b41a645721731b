import { describe, expect, it } from 'vitest'
import { renderRichText } from './rich_text'

describe('renderRichText', () => {
  it.each([
    ['bold', '这是**重要**的', '这是<strong>重要</strong>的'],
    [
      'an https link',
      '见[公告](https://example.com/a?b=1&c=2)',
      '见<a href="https://example.com/a?b=1&amp;c=2" target="_blank" rel="noopener noreferrer">公告</a>',
    ],
    ['an http link', '[x](http://a.b/c)', '<a href="http://a.b/c" target="_blank" rel="noopener noreferrer">x</a>'],
    ['a javascript link stays text', '[点我](javascript:alert(1))', '[点我](javascript:alert(1))'],
    ['a link without the two slashes stays text', '[x](https:evil)', '[x](https:evil)'],
    ['a script element shows as text', '<script>alert(1)</script>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    [
      'quotes cannot leave the address',
      '[x](https://a.b/"onmouseover="x)',
      '<a href="https://a.b/&quot;onmouseover=&quot;x" target="_blank" rel="noopener noreferrer">x</a>',
    ],
    ['bullets and line breaks', '- 一\n- 二\r\n三', '<span class="rich-li">•</span> 一<br><span class="rich-li">•</span> 二<br>三'],
    ['a dash inside a line is no bullet', 'a - b', 'a - b'],
    ['nothing special', '', ''],
  ])('%s', (_case, source, html) => {
    expect(renderRichText(source)).toBe(html)
  })

  it('the rendered link is a real link with no opener', () => {
    const host = document.createElement('div')
    host.innerHTML = renderRichText('**粗体** [链接](https://example.com)')
    const link = host.querySelector('a')!
    expect([host.querySelector('strong')?.textContent, link.href, link.rel, link.target]).toEqual([
      '粗体',
      'https://example.com/',
      'noopener noreferrer',
      '_blank',
    ])
  })
})
