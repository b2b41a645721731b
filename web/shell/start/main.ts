import { createApp } from 'vue'
import { bootstrapMainPage } from './bootstrap'
import { installContextMenuRule } from './context_menu'
import { windowLabel } from '../bridge/desktop'
import { WINDOW_LABELS } from '../bridge/window_labels'
import '../global.css'
import SnipOverlay from '../snip/SnipOverlay.vue'
import { applyTheme, readThemeMode } from '../theme'

if (windowLabel() === WINDOW_LABELS.snip) {
  // The shell's snip overlay: the overlay alone, without router, stores or title bar.
  createApp(SnipOverlay).mount('#app')
} else {
  installContextMenuRule()
  try {
    // Before anything renders, so that the first paint has the user's theme.
    applyTheme(readThemeMode())
  } catch {
    // The default theme stays.
  }
  void bootstrapMainPage()
}
