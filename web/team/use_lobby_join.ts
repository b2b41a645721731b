// The lobby's join-by-code dialog: a code is checked once typing stops at six characters,
// a lock counts down and checks again, and joining leads to the room page.
import { ref } from 'vue'
import type { Router } from 'vue-router'
import { normalizeError } from '../account/api_error'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { joinFailure } from './join_failure'
import { joinLock } from './join_lock'
import { checkOutcome, cleanCode, CODE_CHARS_TEXT, hasStrayCodeChars } from './lobby_rules'
import { team } from './team_api'

export const CHECK_DELAY_MS = 250

export function useLobbyJoin(router: Router) {
  const open = ref(false)
  const code = ref('')
  const password = ref('')
  const showPassword = ref(false)
  const hint = ref('')
  const warn = ref(false)
  const error = ref('')
  const busy = ref(false)
  const lock = joinLock(error, () => void check(code.value))
  let checkTimer: ReturnType<typeof setTimeout> | undefined
  // The input drops what no code has; the user is told, or a short code would seem a mystery.
  let strayTyped = false

  function clearNotes(): void {
    error.value = ''
    hint.value = ''
    warn.value = false
  }

  function openJoin(given = ''): void {
    code.value = given
    strayTyped = false
    password.value = ''
    showPassword.value = false
    clearNotes()
    lock.stop()
    lock.locked.value = false
    open.value = true
    if (given.length === 6) void check(given)
  }

  function close(): void {
    open.value = false
    clearTimeout(checkTimer)
    lock.stop()
  }

  function typeCode(text: string): void {
    code.value = cleanCode(text)
    clearNotes()
    strayTyped = hasStrayCodeChars(text)
    if (strayTyped) error.value = CODE_CHARS_TEXT
    showPassword.value = false
    clearTimeout(checkTimer)
    if (code.value.length === 6) {
      const typed = code.value
      checkTimer = setTimeout(() => void check(typed), CHECK_DELAY_MS)
    }
  }

  async function check(checked: string): Promise<void> {
    if (!open.value || lock.locked.value) return
    try {
      const answer = await team.joinCheck(checked)
      if (code.value !== checked) return
      const outcome = checkOutcome(answer ?? {}, Date.now())
      if (outcome === null) return
      if ('lockUntil' in outcome) return startLock(outcome.lockUntil)
      if ('error' in outcome) {
        error.value = outcome.error
        showPassword.value = false
        return
      }
      hint.value = outcome.hint
      warn.value = outcome.warn
      if (outcome.showPassword) showPassword.value = true
    } catch (failure) {
      if (code.value !== checked) return
      error.value = normalizeError(failure).status === 404 ? '房间不存在或已关闭' : errorMessage(failure, '检测失败，请重试')
    }
  }

  function startLock(until: number | undefined): void {
    showPassword.value = false
    lock.start(until)
  }

  async function join(): Promise<void> {
    const wanted = code.value.trim().toUpperCase()
    if (!/^[A-Z0-9]{6}$/.test(wanted)) {
      error.value = strayTyped ? CODE_CHARS_TEXT : '请输入 6 位房间码'
      return
    }
    if (lock.locked.value || busy.value) return
    busy.value = true
    error.value = ''
    try {
      await team.join(password.value ? { code: wanted, password: password.value } : { code: wanted })
      close()
      await router.push(`/team/${wanted}`)
    } catch (failure) {
      const effect = joinFailure(failure, 'lobby')
      if (effect.lockUntil !== undefined) startLock(effect.lockUntil)
      if (effect.error !== undefined) error.value = effect.error
      if (effect.showPassword !== undefined) showPassword.value = effect.showPassword
      if (effect.close) close()
      if (effect.toast) showToast(effect.toast, 'error')
      if (effect.route) await router.push(effect.route)
    } finally {
      busy.value = false
    }
  }

  return { open, code, password, showPassword, hint, warn, error, busy, locked: lock.locked, openJoin, close, typeCode, join }
}
