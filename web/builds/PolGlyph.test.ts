import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import PolGlyph from './PolGlyph.vue'
import { POLARITIES } from './polarities'

describe('PolGlyph', () => {
  it.each([
    ['madurai', '0 0 50 50'],
    ['Vazarin', '0 0 50 50'],
    ['NARAMON', '0 0 50 50'],
    ['zenurik', '0 0 50 50'],
    ['unairu', '0 0 50 50'],
    ['penjaga', '0 0 50 50'],
    ['umbra', '0 0 52 52'],
    ['any', '0 0 52 52'],
  ])('draws %s in a %s box with the text colour', (pol, viewBox) => {
    const svg = mount(PolGlyph, { props: { pol } }).find('svg')
    expect(svg.classes()).toContain('pol-glyph')
    expect(svg.attributes()).toMatchObject({ viewBox, 'aria-hidden': 'true', fill: 'currentColor' })
    const paths = svg.findAll('path')
    expect(paths.length).toBeGreaterThanOrEqual(1)
    expect(paths.length).toBeLessThanOrEqual(4)
    expect(paths.every((path) => /^M[\d\s.MLHVACZ-]+$/.test(path.attributes('d') ?? ''))).toBe(true)
  })

  it.each([[''], ['universal'], ['constructor'], [undefined]])('renders nothing for %j', (pol) => {
    expect(mount(PolGlyph, { props: { pol } }).find('svg').exists()).toBe(false)
  })

  it('has a glyph for every polarity a cell or mod may carry', () => {
    const drawn = POLARITIES.map((polarity) =>
      mount(PolGlyph, { props: { pol: polarity.key } })
        .find('path')
        .exists(),
    )
    expect(drawn.every(Boolean)).toBe(true)
  })

  it('follows a change of polarity', async () => {
    const wrapper = mount(PolGlyph, { props: { pol: 'madurai' } })
    await wrapper.setProps({ pol: 'umbra' })
    expect(wrapper.find('svg').attributes('viewBox')).toBe('0 0 52 52')
    await wrapper.setProps({ pol: '' })
    expect(wrapper.find('svg').exists()).toBe(false)
  })
})
