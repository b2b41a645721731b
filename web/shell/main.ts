import { createPinia } from 'pinia'
import { createApp } from 'vue'
import App from './App.vue'
import { showOwnWindow } from './desktop'
import './global.css'
import { createAppRouter } from './router'

const app = createApp(App)
app.use(createPinia())
app.use(createAppRouter())
app.mount('#app')
void showOwnWindow()
