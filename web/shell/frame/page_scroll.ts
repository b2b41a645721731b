// The page frame scrolls only its content area, never the document: the navigation reads the
// scroll position of that area, which the frame hands down.
import type { InjectionKey, Ref } from 'vue'

export const PAGE_SCROLLER: InjectionKey<Ref<HTMLElement | undefined>> = Symbol('page scroller')
