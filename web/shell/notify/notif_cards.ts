// The notification pop-up page: cards from the shell queued and paced, at most four shown
// stacked from the bottom, each leaving after its countdown, its close button or a click. The
// shell sizes and shows the window from the count reported after every change.
import type { InvokeShell, NotifCard } from '../bridge/commands'
import { SHELL_EVENTS, type ShellEvents } from '../bridge/events'
import type { Unlisten } from '../bridge/page_api'

export const CARD_LIFE_MS = 5000
export const MAX_CARDS = 4
export const CARD_SPACING_MS = 700
export const QUEUE_MAX = 8
/** How long a dismissed card fades before it leaves the stack. */
export const CARD_FADE_MS = 260
export const DEFAULT_CARD_COLOR = '#8a93a6'

export const KIND_COLORS: ReadonlyMap<string, string> = new Map([
  ['trade', '#e8b64a'],
  ['trade_watch', '#e8b64a'],
  ['friend', '#5b8def'],
  ['friend_invite', '#5b8def'],
  ['friend_online', '#5b8def'],
  ['world', '#4fc3d9'],
  ['announce', '#e07b3a'],
  ['room', '#54c98a'],
  ['moderation', '#e05c5c'],
  ['report_result', '#e05c5c'],
  ['penalty', '#e05c5c'],
])

/** The part of the desktop bridge the page uses. */
export interface NotifShell {
  invoke: InvokeShell
  listen: ShellEvents['listen']
}

const SVG_NS = 'http://www.w3.org/2000/svg'

function element<K extends keyof HTMLElementTagNameMap>(tag: K, className: string): HTMLElementTagNameMap[K] {
  const made = document.createElement(tag)
  made.className = className
  return made
}

// The outline that drains away over the card's life.
function countdownRing(): SVGSVGElement {
  const ring = document.createElementNS(SVG_NS, 'svg')
  ring.setAttribute('class', 'ring')
  ring.setAttribute('viewBox', '0 0 100 100')
  ring.setAttribute('preserveAspectRatio', 'none')
  ring.setAttribute('aria-hidden', 'true')
  const rect = document.createElementNS(SVG_NS, 'rect')
  for (const [name, value] of [
    ['x', '0.8'],
    ['y', '0.8'],
    ['width', '98.4'],
    ['height', '98.4'],
    ['pathLength', '100'],
  ]) {
    rect.setAttribute(name, value)
  }
  ring.append(rect)
  return ring
}

/** Starts receiving cards into `stack`; the promise settles once the shell listens. */
export function startNotifCards(stack: HTMLElement, shell: NotifShell): Promise<Unlisten> {
  const queue: NotifCard[] = []
  let busy = false

  const reportLayout = () => {
    shell.invoke('notif_layout', { count: stack.childElementCount }).catch(() => undefined)
  }

  function dismissCard(card: HTMLElement, link?: string) {
    if (card.classList.contains('is-out')) return
    card.classList.add('is-out')
    setTimeout(() => {
      card.remove()
      reportLayout()
    }, CARD_FADE_MS)
    if (link) shell.invoke('notif_navigate', { link }).catch(() => undefined)
  }

  function buildCard(notif: NotifCard): HTMLDivElement {
    const card = element('div', 'card')
    card.style.setProperty('--kc', KIND_COLORS.get(notif.kind) ?? DEFAULT_CARD_COLOR)
    const dot = element('i', 'dot')
    dot.setAttribute('aria-hidden', 'true')
    const text = element('div', 'txt')
    const title = element('div', 't')
    title.textContent = notif.title
    const body = element('div', 'b')
    body.textContent = notif.body
    text.append(title, body)
    const close = element('button', 'x')
    close.type = 'button'
    close.setAttribute('aria-label', '关闭')
    close.textContent = '×'
    close.addEventListener('click', (event) => {
      event.stopPropagation()
      dismissCard(card)
    })
    card.addEventListener('click', () => dismissCard(card, notif.link))
    card.append(countdownRing(), dot, text, close)
    return card
  }

  function showCard(notif: NotifCard) {
    // The oldest card makes room at once, without fading.
    while (stack.childElementCount >= MAX_CARDS) stack.firstElementChild!.remove()
    const card = buildCard(notif)
    stack.append(card)
    setTimeout(() => dismissCard(card), CARD_LIFE_MS)
    reportLayout()
  }

  function pumpCardQueue() {
    if (busy) return
    const next = queue.shift()
    if (!next) return
    busy = true
    showCard(next)
    setTimeout(() => {
      busy = false
      pumpCardQueue()
    }, CARD_SPACING_MS)
  }

  return shell.listen(SHELL_EVENTS.notifCard, ({ payload }) => {
    if (queue.length >= QUEUE_MAX) queue.shift()
    queue.push(payload)
    pumpCardQueue()
  })
}
