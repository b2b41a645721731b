// The chat input's height follows its text between one and about four lines, then scrolls.
export const INPUT_MIN_PX = 36
export const INPUT_MAX_PX = 96

export function inputHeight(contentHeight: number, borders: number): { height: number; scrolls: boolean } {
  const wanted = contentHeight + borders
  return { height: Math.min(INPUT_MAX_PX, Math.max(INPUT_MIN_PX, wanted)), scrolls: wanted > INPUT_MAX_PX }
}
