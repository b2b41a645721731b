import { afterEach, describe, expect, it, vi } from 'vitest'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './theme'

// The system's colour-scheme preference, switchable while the page runs.
function systemScheme(dark: boolean) {
  const listeners: (() => void)[] = []
  const query = {
    get matches() {
      return dark
    },
    addEventListener: (_: string, listener: () => void) => listeners.push(listener),
  }
  vi.stubGlobal('matchMedia', () => query)
  return (next: boolean) => {
    dark = next
    for (const listener of listeners) listener()
  }
}

async function loadTheme() {
  vi.resetModules()
  return import('./theme')
}

afterEach(() => {
  vi.unstubAllGlobals()
  localStorage.clear()
  document.documentElement.removeAttribute('data-theme')
})

describe('theme', () => {
  it.each([
    { stored: null, mode: 'dark' },
    { stored: 'light', mode: 'light' },
    { stored: 'system', mode: 'system' },
    { stored: 'dark', mode: 'dark' },
    { stored: 'sepia', mode: 'dark' },
  ])('stored $stored reads as $mode', async ({ stored, mode }) => {
    if (stored !== null) localStorage.setItem('wf-theme', stored)
    const { readThemeMode } = await loadTheme()
    expect(readThemeMode()).toBe(mode)
  })

  it.each([
    { mode: 'system', prefersDark: true, theme: 'dark' },
    { mode: 'system', prefersDark: false, theme: 'light' },
    { mode: 'light', prefersDark: true, theme: 'light' },
    { mode: 'dark', prefersDark: false, theme: 'dark' },
  ] as const)('$mode with a dark system $prefersDark is $theme', async ({ mode, prefersDark, theme }) => {
    const { resolveTheme } = await loadTheme()
    expect(resolveTheme(mode, prefersDark)).toBe(theme)
  })

  it('follows the system while the mode is "system", and stops when the user picks one', async () => {
    const switchSystem = systemScheme(true)
    localStorage.setItem('wf-theme', 'system')
    const { useTheme } = await loadTheme()
    const theme = useTheme()
    expect(document.documentElement.dataset.theme).toBe('dark')
    switchSystem(false)
    expect(document.documentElement.dataset.theme).toBe('light')
    expect(theme.dark.value).toBe(false)
    theme.setTheme('dark')
    expect(localStorage.getItem('wf-theme')).toBe('dark')
    switchSystem(true)
    switchSystem(false)
    expect(document.documentElement.dataset.theme).toBe('dark')
    expect([theme.mode.value, theme.dark.value]).toEqual(['dark', true])
  })
})
