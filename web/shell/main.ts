import { createPinia } from 'pinia'
import { createApp } from 'vue'
import App from './App.vue'
import { showOwnWindow, windowLabel } from './desktop'
import './global.css'
import { createAppRouter } from './router'
import SnipOverlay from './SnipOverlay.vue'

if (windowLabel() === 'snip') {
  // The shell's snip overlay: the overlay alone, without router, stores or title bar.
  createApp(SnipOverlay).mount('#app')
} else {
  const app = createApp(App)
  app.use(createPinia())
  app.use(createAppRouter())
  app.mount('#app')
  void showOwnWindow()
}
