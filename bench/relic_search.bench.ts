// Search and relic resolution per keystroke over the whole real drop table, as the lookup
// page runs them while a player types: reward and set search for names, resolution and
// suggestions for relic codes. The table is the service's own answer.
import { expect, it } from 'vitest'
import { startService } from '../e2e/support/service'
import { mapRelics, type RelicsAnswer } from '../web/relics/relic_table'
import { resolveRelicName, suggestRelics } from '../web/relics/resolve'
import { buildRewardIndex, type PartSet, type RewardEntry } from '../web/relics/reward_index'
import { NICKNAME_ALIASES } from '../web/relics/nicknames'
import { pollWhileBuilding } from '../web/relics/shared_load'
import { searchRewards, searchSets } from '../web/relics/search'
import { median, percentile } from './support/summary'

const ROUNDS = Number(process.env.BENCH_RELIC_ROUNDS ?? 200)
const NAME_QUERIES = [
  'volt prime neuroptics',
  'Nikana Prime Blueprint',
  '福马蓝图',
  '猴子',
  'forma',
  '侍刃 prime 蓝图',
  'lex prime',
  'zzz unknown',
]
const RELIC_QUERIES = ['a1', 'Lith-A1', 'lith:a1', '古纪 a 1', 'Omnia c1', 'axi v10', 'meso n15', 'neo z99']

/** Every prefix of every query, one per keystroke. */
const keystrokes = (queries: string[]) => queries.flatMap((query) => Array.from(query, (_, i) => query.slice(0, i + 1)))

function timePerKeystroke(inputs: string[], run: (input: string) => unknown): number[] {
  const times: number[] = []
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const input of inputs) {
      const start = performance.now()
      run(input)
      times.push(performance.now() - start)
    }
  }
  return times
}

const line = (label: string, times: number[]) =>
  `${label.padEnd(44)} median ${median(times).toFixed(3).padStart(7)} ms   p99 ${percentile(times, 99).toFixed(3).padStart(7)} ms   (${times.length} keystrokes)`

it('relic search and resolution per keystroke over the real table', async () => {
  const service = await startService()
  try {
    const answer = await pollWhileBuilding(
      async () => (await (await fetch(`${service.origin}/api/relics`)).json()) as RelicsAnswer,
      (building) => building.status === 'loading',
    )
    const relics = mapRelics(answer.data ?? [])
    const names = relics.map((relic) => relic.name)
    const rewards = new Map<string, RewardEntry>()
    const sets = new Map<string, PartSet>()
    buildRewardIndex(relics, rewards, sets)
    expect(relics.length).toBeGreaterThan(500)

    const context = { aliases: NICKNAME_ALIASES, priceOfSlug: () => 0 }
    const search = timePerKeystroke(keystrokes(NAME_QUERIES), (input) => {
      searchRewards(rewards.values(), input, context)
      searchSets(sets.values(), input, context)
    })
    const resolution = timePerKeystroke(keystrokes(RELIC_QUERIES), (input) => {
      resolveRelicName(names, input, '古纪')
      suggestRelics(names, input, '古纪', { allEras: true })
    })
    console.log(`real table: ${relics.length} relics, ${rewards.size} rewards, ${sets.size} sets`)
    console.log(line('reward and set search', search))
    console.log(line('relic resolution and suggestions', resolution))
  } finally {
    await service.stop()
  }
})
