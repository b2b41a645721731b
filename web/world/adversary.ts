// The two adversary vendors: their weapons, their 4-day clocks and the eight bonus elements.
// The rotation is computed here from fixed anchors; the service only keeps players' reports.

export const ADVERSARY_PERIOD_MS = 345_600_000
export const TENET_ANCHOR = Date.parse('2015-12-03T00:00:00Z')
export const CODA_ANCHOR = Date.parse('2025-03-18T00:00:00Z')

export interface TenetWeapon {
  en: string
  zh: string
  mr: number
  kind: string
}

export interface CodaWeapon {
  en: string
  zh: string
}

export const TENET_WEAPONS: readonly TenetWeapon[] = [
  { en: 'Tenet Agendus', zh: '信条·集议', mr: 14, kind: '锤盾' },
  { en: 'Tenet Exec', zh: '信条·执行官', mr: 16, kind: '巨刃' },
  { en: 'Tenet Ferrox', zh: '信条·铁晶磁轨炮', mr: 16, kind: '长枪' },
  { en: 'Tenet Grigori', zh: '信条·格里高利', mr: 14, kind: '巨镰' },
  { en: 'Tenet Livia', zh: '信条·莉薇娅', mr: 14, kind: '双手侍刃' },
]

export const CODA_BATCH_A: readonly CodaWeapon[] = [
  { en: 'Coda Hema', zh: '终幕·血肢' },
  { en: 'Coda Sporothrix', zh: '终幕·孢子丝菌枪' },
  { en: 'Coda Catabolyst', zh: '终幕·异蚀催化枪' },
  { en: 'Coda Pox', zh: '终幕·脓疱' },
  { en: 'Dual Coda Torxica', zh: '终幕·双生托西卡' },
  { en: 'Coda Mire', zh: '终幕·米尔' },
  { en: 'Coda Motovore', zh: '终幕·摩德吞噬者' },
]

export const CODA_BATCH_B: readonly CodaWeapon[] = [
  { en: 'Coda Bassocyst', zh: '终幕·低音囊炮' },
  { en: 'Coda Bubonico', zh: '终幕·横痃重炮' },
  { en: 'Coda Synapse', zh: '终幕·突触生化枪' },
  { en: 'Coda Tysis', zh: '终幕·泰西斯' },
  { en: 'Coda Caustacyst', zh: '终幕·腐蚀囊肿' },
  { en: 'Coda Hirudo', zh: '终幕·水蛭' },
  { en: 'Coda Pathocyst', zh: '终幕·病源囊' },
]

export const ADVERSARY_ELEMENTS = [
  { k: 'impact', zh: '冲击', color: '#9aa4b0' },
  { k: 'heat', zh: '火焰', color: '#e2673a' },
  { k: 'cold', zh: '冰冻', color: '#5fb3d9' },
  { k: 'electric', zh: '电击', color: '#b79a3d' },
  { k: 'toxin', zh: '毒素', color: '#5fa35a' },
  { k: 'magnetic', zh: '磁力', color: '#8f7fc4' },
  { k: 'radiation', zh: '辐射', color: '#c4769e' },
  { k: 'gas', zh: '毒气', color: '#4fa8a0' },
] as const

export const elementLabel = (key: string): string => ADVERSARY_ELEMENTS.find((element) => element.k === key)?.zh ?? key

export const adversaryPeriod = (t: number, anchor: number): number => Math.floor((t - anchor) / ADVERSARY_PERIOD_MS)

export interface AdversaryRotation {
  secondsLeft: number
  tenetNextIso: string
  tenetLeft: number
  tenet: readonly TenetWeapon[]
  codaBatch: 'A' | 'B'
  codaNow: readonly CodaWeapon[]
  codaNextBatch: 'A' | 'B'
  codaNext: readonly CodaWeapon[]
  codaNextIso: string
  codaLeft: number
}

export function adversaryRotation(t: number): AdversaryRotation {
  const codaPeriod = adversaryPeriod(t, CODA_ANCHOR)
  const codaSwitch = CODA_ANCHOR + (codaPeriod + 1) * ADVERSARY_PERIOD_MS
  const tenetSwitch = TENET_ANCHOR + (adversaryPeriod(t, TENET_ANCHOR) + 1) * ADVERSARY_PERIOD_MS
  const even = ((codaPeriod % 2) + 2) % 2 === 0
  const left = (at: number) => Math.max(0, Math.round((at - t) / 1000))
  const tenetLeft = left(tenetSwitch)
  const codaLeft = left(codaSwitch)
  return {
    secondsLeft: Math.min(tenetLeft, codaLeft),
    tenetNextIso: new Date(tenetSwitch).toISOString(),
    tenetLeft,
    tenet: TENET_WEAPONS,
    codaBatch: even ? 'A' : 'B',
    codaNow: even ? CODA_BATCH_A : CODA_BATCH_B,
    codaNextBatch: even ? 'B' : 'A',
    codaNext: even ? CODA_BATCH_B : CODA_BATCH_A,
    codaNextIso: new Date(codaSwitch).toISOString(),
    codaLeft,
  }
}

/** The adversary module's answer, made at once on this machine. */
export function adversaryResponse(now: number) {
  const rotation = adversaryRotation(now)
  const tenetFirst = rotation.tenetLeft <= rotation.codaLeft
  return {
    status: 'ok',
    stale: false,
    fetchedAt: new Date(now).toISOString(),
    data: { ...rotation, 剩余秒: rotation.secondsLeft, 到期: tenetFirst ? rotation.tenetNextIso : rotation.codaNextIso },
  }
}
