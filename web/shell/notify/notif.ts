// Entry of the notification pop-up page ("notif.html").
import { invokeShell, listenShell } from '../bridge/desktop'
import { startNotifCards } from './notif_cards'

document.addEventListener('contextmenu', (event) => event.preventDefault())

const stack = document.getElementById('stack')
// Outside the shell nothing arrives: the listen call rejects and the page stays empty.
if (stack) startNotifCards(stack, { invoke: invokeShell, listen: listenShell }).catch(() => undefined)
