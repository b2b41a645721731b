import { describe, expect, it } from 'vitest'
import { canSend, imageKb, PictureRefused, scaledSize, screenshotDataUrl, type PictureCodec } from './feedback_form'

describe('when feedback may be sent', () => {
  it.each([
    ['四个字啊', false],
    ['  四个字啊   ', false],
    ['五个字啊啊', true],
    [' 五个字啊啊 ', true],
    ['', false],
  ])('%j: %s', (text, sendable) => {
    expect(canSend(text, false)).toBe(sendable)
  })

  it('never while sending', () => {
    expect(canSend('五个字啊啊', true)).toBe(false)
  })
})

describe('screenshots', () => {
  it.each([
    [4000, 3000, 1280, 960],
    [3000, 4000, 960, 1280],
    [1280, 720, 1280, 720],
    [800, 600, 800, 600],
    [1921, 1081, 1280, 720],
  ])('%i x %i is drawn at %i x %i', (width, height, w, h) => {
    expect(scaledSize(width, height)).toEqual({ width: w, height: h })
  })

  const codecOf = (width: number, height: number, length: number, drawn: number[][] = []): PictureCodec => ({
    decode: () => Promise.resolve({ width, height, source: {} as CanvasImageSource }),
    encode: (_picture, w, h, quality) => {
      drawn.push([w, h, quality])
      return 'data:image/jpeg;base64,' + 'A'.repeat(length - 23)
    },
  })

  it('re-encodes a large screenshot as JPEG at 0.82, scaled to 1280 on its longer side', async () => {
    const drawn: number[][] = []
    const url = await screenshotDataUrl(new Blob(), codecOf(4000, 3000, 400_000, drawn))
    expect(drawn).toEqual([[1280, 960, 0.82]])
    expect(url.startsWith('data:image/jpeg;base64,')).toBe(true)
  })

  it.each([
    [900_000, undefined],
    [900_001, '截图过大，换一张试试'],
  ])('an encoding of %i characters: %s', async (length, refusal) => {
    const attached = screenshotDataUrl(new Blob(), codecOf(100, 100, length))
    if (refusal) await expect(attached).rejects.toThrow(new PictureRefused(refusal))
    else await expect(attached).resolves.toHaveLength(length)
  })

  it('a picture that cannot be decoded is refused', async () => {
    const codec: PictureCodec = { decode: () => Promise.reject(new Error('bad')), encode: () => '' }
    await expect(screenshotDataUrl(new Blob(), codec)).rejects.toThrow('图片读取失败')
  })

  it.each([
    [(1024 * 4) / 3, 1],
    [400_000, 293],
  ])('a data URL of %i characters shows as %i KB', (length, kb) => {
    expect(imageKb('x'.repeat(Math.round(length)))).toBe(kb)
  })
})
