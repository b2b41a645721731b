// Syndicate colours, shared by the bounty board and the bounty subscriptions.
const COLORS: Record<string, string> = {
  ostron: 'var(--era-lith)',
  solaris: 'var(--holo)',
  entrati: 'var(--era-axi)',
  vox: 'var(--era-meso)',
  zariman: 'var(--orange)',
  cavia: 'var(--era-requiem)',
  hex: 'var(--red)',
}

export const syndicateColor = (id: string | undefined): string => COLORS[id ?? ''] ?? 'var(--muted)'
