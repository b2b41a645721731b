// Each section's view, by the section's name; one line a section.
import type { Component } from 'vue'

export const SECTION_VIEWS: Record<string, Component> = {}
