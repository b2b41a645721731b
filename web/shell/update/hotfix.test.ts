import { describe, expect, it } from 'vitest'
import { assetPaths, downloadProgress, newBuildOf } from './hotfix'

describe('build stamps', () => {
  const T = new Date(2026, 11, 18, 9, 5, 7).getTime()
  it.each([
    ['another build', { v: 'mj0abc12', t: T }, { id: 'mj0abc12', builtAt: '2026/12/18 09:05:07' }],
    ['another build without time', { v: 'mj0abc12' }, { id: 'mj0abc12', builtAt: '—' }],
    ['this very build', { v: 'own', t: T }, null],
    ['an empty id', { v: '', t: T }, null],
    ['an id that is no text', { v: 12, t: T }, null],
    ['no stamp', null, null],
  ])('%s', (_case, stamp, found) => {
    expect(newBuildOf(stamp, 'own')).toEqual(found)
  })
})

it('collects the distinct scripts and styles of the site an index page names', () => {
  const html = `<link rel="stylesheet" href="/static/a.css?v=1"><script type="module" src='/static/b.js#x'></script>
    <script src="/static/b.js"></script><img src="/icon.png"><link href="//cdn.example/c.css"><a href="/static/d.js">
    <script src="static/e.js"></script><link href=/static/f.css>`
  expect(assetPaths(html)).toEqual(['/static/a.css', '/static/b.js', '/static/d.js'])
})

it.each([
  [6, 0, 7],
  [6, 2000, 11],
  [88, 4000, 90],
  [90, 100, 90],
])('from %i %, %i ms in, the bar reads %i', (from, elapsed, to) => {
  expect(downloadProgress(from, elapsed)).toBe(to)
})
