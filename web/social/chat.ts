// Entry of the chat window's page ("chat.html"): the page rules and theme first, then the
// relay and the shell's switches, then the window itself.
import { createPinia } from 'pinia'
import { createApp, h } from 'vue'
import '../shell/global.css'
import { installContextMenuRule } from '../shell/start/context_menu'
import { applyTheme, readThemeMode } from '../shell/theme'
import { chatApi, followChatWindowEvents } from './chat_page'
import ChatWindow from './ChatWindow.vue'

installContextMenuRule()
try {
  applyTheme(readThemeMode())
} catch {
  // The default theme stays.
}
const route = followChatWindowEvents(location.search)
createApp({ render: () => h(ChatWindow, { api: chatApi, route: route.value }) })
  .use(createPinia())
  .mount('#chat')
