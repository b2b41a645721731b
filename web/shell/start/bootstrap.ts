// Starting the main page: the service address, the application, the session, then (inside
// the shell only) deep links, the shell's listeners, the quit sequence and showing the
// window, which embedded mode leaves hidden until the page has rendered.
import { createPinia } from 'pinia'
import { createApp } from 'vue'
import { useHealthStore } from '../../account/health'
import { useLoginRouter } from '../../account/session'
import { initApi } from '../../account/transport'
import { useAuthStore } from '../../account/auth'
import { useRoomStore } from '../../team/room_store'
import App from './App.vue'
import { inShell, installDesktopGuards, onBeforeQuit, showOwnWindow } from '../bridge/desktop'
import { handleDeepLinks, installMainListeners } from './main_listeners'
import { createAppRouter } from './router'
import { useNotifySettings } from '../notify/notify_settings'
import { settingsGet } from '../settings'

export async function bootstrapMainPage(): Promise<void> {
  const serverUrl = await settingsGet('server_url', '')
  await initApi(typeof serverUrl === 'string' && serverUrl !== '' ? serverUrl : undefined)

  const pinia = createPinia()
  const app = createApp(App).use(pinia)
  const auth = useAuthStore(pinia)
  const router = createAppRouter(auth)
  app.use(router).mount('#app')
  useLoginRouter(router)
  installDesktopGuards()

  void auth.fetch()
  void useHealthStore(pinia).check()
  void useNotifySettings(pinia).load()

  if (inShell) {
    handleDeepLinks(router).catch(() => undefined)
    installMainListeners(router).catch(() => undefined)
  }
  // A member who quits shows as away at once, instead of once the heartbeat has lapsed.
  const room = useRoomStore(pinia)
  onBeforeQuit(() => room.sayGoodbye())
  // Shown once the first frame is painted; a page loaded into a hidden window gets no
  // animation frames, so it shows its window at once.
  if (inShell && document.visibilityState === 'hidden') void showOwnWindow()
  else if (inShell) requestAnimationFrame(() => void showOwnWindow())
}
