// The colour theme: a mode the user picks ("system" follows the desktop), applied as the
// root's data-theme, which selects the palette in theme.css.
import { reactive, toRef } from 'vue'
import './theme.css'

export type ThemeMode = 'system' | 'dark' | 'light'
export type AppliedTheme = 'dark' | 'light'

const THEME_KEY = 'wf-theme'
const DARK_QUERY = '(prefers-color-scheme: dark)'

export function readThemeMode(): ThemeMode {
  try {
    const stored = localStorage.getItem(THEME_KEY)
    return stored === 'light' || stored === 'system' ? stored : 'dark'
  } catch {
    return 'dark'
  }
}

export function resolveTheme(mode: ThemeMode, prefersDark: boolean): AppliedTheme {
  if (mode === 'system') return prefersDark ? 'dark' : 'light'
  return mode
}

function systemPrefersDark(): boolean {
  return window.matchMedia?.(DARK_QUERY).matches ?? true
}

export function applyTheme(mode: ThemeMode): AppliedTheme {
  const theme = resolveTheme(mode, systemPrefersDark())
  document.documentElement.setAttribute('data-theme', theme)
  return theme
}

interface ThemeState {
  mode: ThemeMode
  dark: boolean
}

let theme: ThemeState | undefined

function startTheme(): ThemeState {
  const state = reactive<ThemeState>({ mode: readThemeMode(), dark: true })
  state.dark = applyTheme(state.mode) === 'dark'
  window.matchMedia?.(DARK_QUERY).addEventListener('change', () => {
    if (state.mode === 'system') state.dark = applyTheme('system') === 'dark'
  })
  return state
}

export function useTheme() {
  const state = (theme ??= startTheme())
  return {
    mode: toRef(() => state.mode),
    dark: toRef(() => state.dark),
    setTheme(mode: ThemeMode): void {
      state.mode = mode
      try {
        localStorage.setItem(THEME_KEY, mode)
      } catch {
        // The choice holds for this page only.
      }
      state.dark = applyTheme(mode) === 'dark'
    },
  }
}
