// Each section's view, by the section's name; one line a section.
import type { Component } from 'vue'
import AnnouncesSection from './AnnouncesSection.vue'
import FeedbackSection from './FeedbackSection.vue'
import SettingsSection from './SettingsSection.vue'

export const SECTION_VIEWS: Record<string, Component> = {
  feedback: FeedbackSection,
  announces: AnnouncesSection,
  settings: SettingsSection,
}
