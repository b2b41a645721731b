// Each section's view, by the section's name; one line a section.
import { defineAsyncComponent, type Component } from 'vue'

export const SECTION_VIEWS: Record<string, Component> = {
  overview: defineAsyncComponent(() => import('./OverviewSection.vue')),
  moderation: defineAsyncComponent(() => import('./ModerationSection.vue')),
  users: defineAsyncComponent(() => import('./UsersSection.vue')),
  feedback: defineAsyncComponent(() => import('./FeedbackSection.vue')),
  announces: defineAsyncComponent(() => import('./AnnouncesSection.vue')),
  titles: defineAsyncComponent(() => import('./TitlesSection.vue')),
  settings: defineAsyncComponent(() => import('./SettingsSection.vue')),
}
