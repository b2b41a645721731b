import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import OCR_ANSWER from '../../tests/wire/riven_ocr.json'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { cardBoxes, ocrBox } from './ocr_test_support'
import { OCR_UNAVAILABLE, ocrLines, recognizeRiven } from './riven_ocr'
import { loadRivenWeapons } from './riven_weapons'

afterEach(() => vi.unstubAllGlobals())

const PATH = 'POST /api/riven/ocr'
const image = () => new Blob([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], { type: 'image/png' })

function serve(answer: ServiceAnswer) {
  const service = fakeService({ [PATH]: answer })
  vi.stubGlobal('fetch', service.fetch)
  return service
}

describe('ocrLines', () => {
  it('sends the image bytes as they are and answers the boxes scoring 0.4 or more, in order', async () => {
    const boxes = [ocrBox('迅发电浆炮', 40, 40, 0.9), ocrBox('噪点', 40, 80, 0.39), ocrBox('+72.4% 多重射击', 40, 120, 0.4)]
    const service = serve(reply({ lines: boxes }))
    const sent = image()
    expect(await ocrLines(sent)).toEqual({ ok: true, lines: [boxes[0], boxes[2]], lowestScore: 0.4 })
    const [call] = service.callsTo('POST', '/api/riven/ocr')
    expect(call.body).toBe(sent)
    expect(call.headers.get('X-Requested-With')).toBe('fetch')
    expect(call.headers.get('Content-Type')).not.toBe('application/json')
  })

  it.each([
    ['no box at all', { lines: [] }],
    ['only boxes under 0.4', { lines: [ocrBox('噪点', 0, 0, 0.2), ocrBox('噪点', 0, 30, 0.39)] }],
  ])('answers an empty list, not a failure, for %s', async (_, body) => {
    serve(reply(body))
    expect(await ocrLines(image())).toEqual({ ok: true, lines: [], lowestScore: null })
  })

  it.each([
    ['a busy service', reply({ code: 'RIVEN_OCR_BUSY', error: '识别繁忙，请稍后再试' }, 503), '识别繁忙，请稍后再试'],
    ['a failing service', reply(null, 500), '请求失败（500）'],
    ['an answer without lines', reply({ boxes: [] }), OCR_UNAVAILABLE],
    ['lines that are not a list', reply({ lines: 'none' }), OCR_UNAVAILABLE],
  ])('reports %s as a failure', async (_, answer, message) => {
    serve(answer)
    expect(await ocrLines(image())).toEqual({ ok: false, message })
  })

  it('reports an unreachable service as a failure', async () => {
    vi.stubGlobal('fetch', () => Promise.reject(new TypeError('connection refused')))
    expect(await ocrLines(image())).toEqual({ ok: false, message: '无法连接服务器' })
  })

  it('drops boxes without text, score or corners', async () => {
    const good = ocrBox('暴击几率', 0, 0)
    serve(reply({ lines: [good, { text: 'x', score: 0.9 }, { text: 1, score: 0.9, box: good.box }, { ...good, box: [[0, 0]] }] }))
    expect(await ocrLines(image())).toMatchObject({ ok: true, lines: [good] })
  })
})

describe('recognizeRiven', () => {
  // The weapon list is generated from the game data package when it is first loaded.
  beforeAll(() => loadRivenWeapons(), 60_000)

  it('reports progress and reads the weapon and lines of the card', async () => {
    serve(reply({ lines: cardBoxes(['迅发电浆炮 Critatox', '+72.4% 多重射击', '+965% 暴击伤害', '-19.3% 变焦']) }))
    const progress: number[] = []
    const result = await recognizeRiven(image(), (percent) => progress.push(percent))
    expect(progress).toEqual([8, 85, 100])
    expect(result.weapon?.slug).toBe('acceltra')
    expect(result.lines.map((line) => line.value)).toEqual([72.4, 96.5, 19.3])
    expect(result.raw).toBe('迅发电浆炮 Critatox\n+72.4% 多重射击\n+965% 暴击伤害\n-19.3% 变焦')
    expect([result.suspectNeg, result.lowConf]).toEqual([false, false])
  })

  it('reads the answer the service gives for a card', async () => {
    serve(reply(OCR_ANSWER))
    const result = await recognizeRiven(image())
    expect(result.weapon?.slug).toBe('rubico')
    expect(result.lines.map((line) => [line.stat?.tag, line.value, line.neg])).toEqual([
      ['WeaponFireRateMod', 45.2, false],
      ['WeaponCritDamageMod', 88.1, false],
      ['WeaponFireIterationsMod', 63.4, false],
      ['WeaponZoomFovMod', 21.7, true],
    ])
    expect([result.suspectNeg, result.lowConf]).toEqual([false, false])
  })

  it.each([
    [0.64, ['+80% 暴击几率', '+60% 暴击伤害'], true],
    [0.65, ['+80% 暴击几率', '+60% 暴击伤害'], false],
    [0.99, ['+80% 暴击几率', '+60% 暴击伤害', '+50% 多重射击', '+40% 变焦'], true],
  ])('flags low confidence for a lowest score of %d or a suspect negative', async (score, texts, lowConf) => {
    serve(reply({ lines: cardBoxes(texts, score) }))
    expect((await recognizeRiven(image())).lowConf).toBe(lowConf)
  })

  it('rejects with the service text when the service fails, whatever the cause', async () => {
    serve(reply(null, 502))
    await expect(recognizeRiven(image())).rejects.toThrow(OCR_UNAVAILABLE)
  })

  it('answers no weapon and no lines when nothing was recognised', async () => {
    serve(reply({ lines: [ocrBox('噪点', 0, 0, 0.1)] }))
    expect(await recognizeRiven(image())).toEqual({ weapon: null, lines: [], suspectNeg: false, raw: '', lowConf: false })
  })
})
