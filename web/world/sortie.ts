// The sortie cards' boss mark: three Latin letters from the boss key, else from the name.

export function bossMark(bossKey: string | undefined, boss: string | undefined): string {
  const tail =
    (bossKey ?? '')
      .replace(/^SORTIE_BOSS_/, '')
      .split('_')
      .at(-1) ?? ''
  if (/^[A-Za-z]/.test(tail)) return tail.slice(0, 3).toUpperCase()
  const word = (boss ?? '').trim().split(/\s+/)[0] ?? ''
  if (!word) return '?'
  return /^[A-Za-z]/.test(word) ? word.slice(0, 3).toUpperCase() : [...word].slice(0, 2).join('')
}
