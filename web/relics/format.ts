// Display texts of prices, chances, ducats and rarities.

export function formatPlat(n: unknown): string {
  const value = typeof n === 'number' ? n : Number.NaN
  const rounded = Math.round(value * 100) / 100
  if (!Number.isFinite(rounded) || rounded <= 0) return '0p'
  return `${Number.isInteger(rounded) ? rounded : rounded.toFixed(2).replace(/0+$/, '')}p`
}

export function formatChance(p: number): string {
  return `${(p * 100).toFixed(p < 0.1 ? 2 : 1)}%`
}

export function formatDucats(n: number): number | string {
  return n > 0 ? n : '—'
}

export function formatRatio(r: number): string {
  return r > 0 ? `${r.toFixed(2)} / 1白金` : '—'
}

const TIERS: Record<string, { label: string; cls: string }> = {
  普通: { label: '铜', cls: 'tier-bronze' },
  罕见: { label: '银', cls: 'tier-silver' },
  稀有: { label: '金', cls: 'tier-gold' },
}

export function rarityTier(rarity: string): { label: string; cls: string } {
  return TIERS[rarity] ?? { label: '—', cls: '' }
}

const RARITY_COLORS: Record<string, string> = {
  稀有: 'var(--tier-gold-text)',
  罕见: 'var(--tier-silver-text)',
  普通: 'var(--tier-bronze-text)',
}

export function rarityColor(rarity: string): string {
  return RARITY_COLORS[rarity] ?? 'var(--muted)'
}

const ERA_COLORS: Record<string, string> = {
  古纪: 'var(--era-lith)',
  前纪: 'var(--era-meso)',
  中纪: 'var(--era-neo)',
  后纪: 'var(--era-axi)',
  安魂: 'var(--era-requiem)',
  先锋: 'var(--era-vanguard)',
}

export function relicEraColor(era: string): string {
  return ERA_COLORS[era] ?? 'var(--muted)'
}
