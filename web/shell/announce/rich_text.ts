// Announcement bodies: a little markup over escaped text. Escaping comes first, so the source
// cannot bring markup of its own; only http(s) addresses become links, and a link never hands
// the opened page a way back to this one.
import { escapeHtml } from '../format/format'

const BOLD = /\*\*([^*]+)\*\*/g
// After escaping, an address can hold no quote or angle bracket, so it cannot leave the attribute.
const LINK = /\[([^\]]+)\]\((https?:\/\/[^\s)]+)\)/g
const BULLET = /^- /gm

export function renderRichText(text: string): string {
  return escapeHtml(text)
    .replace(BOLD, '<strong>$1</strong>')
    .replace(LINK, '<a href="$2" target="_blank" rel="noopener noreferrer">$1</a>')
    .replace(BULLET, '<span class="rich-li">•</span> ')
    .replace(/\r?\n/g, '<br>')
}
