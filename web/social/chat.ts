import { windowLabel } from '../shell/bridge/desktop'

// The chat page proper arrives with the chat window; until then it only marks which
// window it runs in.
document.getElementById('chat')?.setAttribute('data-window', windowLabel() ?? 'browser')
