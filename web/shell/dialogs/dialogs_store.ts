// Which of the main page's two app-wide dialogs is open: the settings and the feedback dialog.
// The floating dock and the tray open them; the page's frame shows them.
import { defineStore } from 'pinia'
import { ref } from 'vue'

export const useAppDialogs = defineStore('appDialogs', () => {
  const settingsOpen = ref(false)
  const feedbackOpen = ref(false)
  return { settingsOpen, feedbackOpen }
})
