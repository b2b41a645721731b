import { windowLabel } from './desktop'

// The pop-up page proper arrives with the notification window; until then it only marks
// which window it runs in.
document.getElementById('notif')?.setAttribute('data-window', windowLabel() ?? 'browser')
