import { flushPromises } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { reply } from '../../shell/bridge/fake_service'
import { EMPTY_OVERVIEW, goHash, openConsole, staffUser, useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
// The section's modules, transformed once before any case rather than inside the first one.
import './OverviewSection.vue'

useConsoleCases()

const overview = {
  ...EMPTY_OVERVIEW,
  days: 1,
  kpis: { pendingReports: 4, activePenalties: 2, pendingAppeals: 1, totalUsers: 30 },
  series: { reports: [{ n: 3 }], penalties: [{ n: 1 }], users: [{ n: 2 }], rooms: [{ n: 5 }] },
}

describe('the overview', () => {
  it('shows only the figures and trends the role may see, a single day drawn without NaN', async () => {
    const { view } = await openConsole(staffUser('announcer', ['overview.view', 'announces.view']), '#/overview?days=1', {
      'GET /api/admin/overview': reply(overview),
    })
    expect(view.text()).toContain('当前身份没有可查看的运营数据，去左侧有权限的分类看看。')
    const trends = view.findAll('[data-test=trend-card]')
    expect(trends.map((card) => card.find('h3').text())).toEqual(['新开房间'])
    expect(trends[0]!.get('[data-test=trend-sum]').text()).toBe('5 / 1天')
    expect(view.html()).not.toContain('NaN')
  })

  it('shows a moderator its figure tiles', async () => {
    const { view } = await openConsole(staffUser('moderator', ['overview.view', 'review.view', 'penalties.view']), '#/overview', {
      'GET /api/admin/overview': reply(overview),
    })
    expect(view.findAll('[data-test=overview-tile]').map((tile) => tile.text())).toEqual(['4待审举报', '2生效处罚'])
    expect(view.get('[data-test=todo-reports]').text()).toContain('无待审举报')
  })

  it.each([
    ['0', null],
    ['0.5', null],
    ['abc', null],
    ['2.7', '2'],
    ['500', '365'],
  ])('a custom range of "%s"', async (typed, days) => {
    const { view, service } = await openConsole(staffUser('owner'), '#/overview')
    await view.get('[data-test=custom-days]').setValue(typed)
    await view.get('[data-test=custom-range]').trigger('click')
    await goHash(window.location.hash)
    if (days === null) {
      expect(useAdminToastState()).toMatchObject({ text: '天数需为正整数', kind: 'error' })
      expect(window.location.hash).toBe('#/overview')
    } else {
      expect(window.location.hash).toBe(`#/overview?days=${days}`)
      expect(service.sent()).toContain(`GET /api/admin/overview?days=${days}`)
      expect(view.get('[data-test=custom-range]').text()).toBe(`近${days}天`)
    }
  })

  it('says a failure and tries again', async () => {
    let fail = true
    const { view } = await openConsole(staffUser('owner'), '#/overview', {
      'GET /api/admin/overview': () => (fail ? reply({ error: '服务忙' }, 500) : reply(overview)),
    })
    expect(view.text()).toContain('服务忙')
    fail = false
    await view
      .findAll('button')
      .find((button) => button.text() === '重试')!
      .trigger('click')
    await flushPromises()
    expect(view.findAll('[data-test=overview-tile]')).toHaveLength(4)
  })
})
