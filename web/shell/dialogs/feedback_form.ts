// The feedback dialog's rules: its kinds, when it may be sent, and how a screenshot is scaled,
// re-encoded and measured before it is attached.

export const FEEDBACK_KINDS = [
  { value: 'bug', label: '缺陷', hint: '功能异常' },
  { value: 'idea', label: '建议', hint: '改进想法' },
  { value: 'other', label: '其他', hint: '随便聊聊' },
] as const
export type FeedbackKind = (typeof FEEDBACK_KINDS)[number]['value']

export const MIN_FEEDBACK = 5
export const MAX_FEEDBACK = 500
export const MAX_IMAGE_CHARS = 900_000
const LONGEST_SIDE = 1280
const JPEG_QUALITY = 0.82

export const feedbackLength = (text: string): number => text.trim().length

export const canSend = (text: string, busy: boolean): boolean => !busy && feedbackLength(text) >= MIN_FEEDBACK

/** The size a picture is drawn at: its longer side at most 1280, each side a whole pixel. */
export function scaledSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, LONGEST_SIDE / Math.max(width, height))
  return { width: Math.round(width * scale), height: Math.round(height * scale) }
}

/** The attached picture's size as the dialog shows it, in whole KB. */
export const imageKb = (dataUrl: string): number => Math.round((dataUrl.length * 0.75) / 1024)

export interface DecodedPicture {
  width: number
  height: number
  source: CanvasImageSource
}

export interface PictureCodec {
  decode(file: Blob): Promise<DecodedPicture>
  /** Draws the picture at the size given and answers a JPEG data URL. */
  encode(picture: DecodedPicture, width: number, height: number, quality: number): string
}

/** Why a picture could not be attached, as the toast says it. */
export class PictureRefused extends Error {}

export async function screenshotDataUrl(file: Blob, codec: PictureCodec = browserCodec): Promise<string> {
  let picture: DecodedPicture
  try {
    picture = await codec.decode(file)
  } catch {
    throw new PictureRefused('图片读取失败')
  }
  const size = scaledSize(picture.width, picture.height)
  const url = codec.encode(picture, size.width, size.height, JPEG_QUALITY)
  if (url.length > MAX_IMAGE_CHARS) throw new PictureRefused('截图过大，换一张试试')
  return url
}

const browserCodec: PictureCodec = {
  async decode(file) {
    const bitmap = await createImageBitmap(file)
    return { width: bitmap.width, height: bitmap.height, source: bitmap }
  },
  encode(picture, width, height, quality) {
    const canvas = document.createElement('canvas')
    canvas.width = width
    canvas.height = height
    canvas.getContext('2d')?.drawImage(picture.source, 0, 0, width, height)
    return canvas.toDataURL('image/jpeg', quality)
  },
}
