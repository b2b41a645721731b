// What the sign-in page does: its forms, the one busy flag, the banner, the view switch and
// each submit. The page only lays it out.
import { reactive, ref } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { confirm } from '../shell/kit/confirm'
import { useAuthStore } from './auth'
import { useCooldown } from './use_cooldown'
import { accountApi } from './account_api'
import {
  afterSignIn,
  failureText,
  isEmailCode,
  loginView,
  registerProblem,
  resetProblem,
  TERMS_HTML,
  verificationEmail,
  type LoginView,
} from './login_rules'

export type BannerKind = 'info' | 'success' | 'error'

export function useLoginFlow() {
  const route = useRoute()
  const router = useRouter()
  const store = useAuthStore()
  const cooldown = useCooldown()

  const view = ref<LoginView>(loginView(route.query.view))
  const busy = ref(false)
  const banner = reactive({ text: '', kind: 'info' as BannerKind })
  const startEmail = typeof route.query.email === 'string' ? route.query.email : ''
  const loginForm = reactive({ email: '', password: '' })
  const registerForm = reactive({ username: '', email: '', password: '', confirm: '' })
  const verifyForm = reactive({ email: startEmail, code: '' })
  const forgotForm = reactive({ email: startEmail })
  const resetForm = reactive({ email: startEmail, code: '', password: '', confirm: '' })

  function say(text: string, kind: BannerKind = 'info') {
    banner.text = text
    banner.kind = kind
  }

  function switchTo(next: LoginView, email?: string, text = '', kind: BannerKind = 'info') {
    view.value = next
    if (email !== undefined) verifyForm.email = forgotForm.email = resetForm.email = email
    say(text, kind)
    void router.replace({ query: { ...route.query, view: next } })
  }

  async function goOn() {
    const target = afterSignIn(route.query)
    try {
      await router.push(target)
    } catch {
      await router.replace(target)
    }
  }

  // One request at a time for the whole page; the banner clears as each one starts.
  async function submit(request: () => Promise<void>) {
    if (busy.value) return
    busy.value = true
    say('')
    try {
      await request()
    } finally {
      busy.value = false
    }
  }

  async function signIn() {
    if (loginForm.email === '' || loginForm.password === '') return say('请输入邮箱和密码', 'error')
    const email = loginForm.email.trim()
    await submit(async () => {
      try {
        await store.login(email, loginForm.password)
      } catch (error) {
        const pending = verificationEmail(error, email)
        return pending ? switchTo('verify', pending, '请先完成邮箱验证', 'error') : say(failureText(error), 'error')
      }
      await goOn()
    })
  }

  async function register() {
    const problem = registerProblem(registerForm)
    if (problem) return say(problem, 'error')
    if (busy.value) return
    if (!(await confirm('用户条例', TERMS_HTML, { okText: '同意并注册' }))) return
    const email = registerForm.email.trim()
    await submit(async () => {
      try {
        await accountApi.register({ email, password: registerForm.password, username: registerForm.username.trim() })
      } catch (error) {
        const pending = verificationEmail(error, email)
        return pending ? switchTo('verify', email, '该邮箱已注册，请完成邮箱验证', 'error') : say(failureText(error), 'error')
      }
      switchTo('verify', email, '验证码已发送，请检查邮箱', 'success')
      cooldown.start()
    })
  }

  async function verify() {
    const email = verifyForm.email.trim()
    const code = verifyForm.code.trim()
    if (email === '' || !isEmailCode(code)) return say('请输入邮箱和 6 位验证码', 'error')
    await submit(async () => {
      try {
        await accountApi.verify({ email, code })
      } catch (error) {
        return say(failureText(error), 'error')
      }
      say('邮箱验证成功，正在打开工作台', 'success')
      await store.fetch()
      await new Promise((resolve) => setTimeout(resolve, 300))
      await goOn()
    })
  }

  // Resending does not hold the page: it only waits for its own cooldown.
  async function resend(email: string, send: () => Promise<unknown>, done: string) {
    if (email === '') return say('请先填写邮箱', 'error')
    try {
      await send()
      cooldown.start()
      say(done, 'success')
    } catch (error) {
      say(failureText(error), 'error')
    }
  }

  const resendVerify = () => {
    const email = verifyForm.email.trim()
    return resend(email, () => accountApi.resendVerify(email), '新的验证码已发送')
  }
  const resendReset = () => {
    const email = resetForm.email.trim()
    return resend(email, () => accountApi.forgot(email), '新的重置验证码已发送')
  }

  async function forgot() {
    const email = forgotForm.email.trim()
    if (email === '') return say('请输入注册邮箱', 'error')
    await submit(async () => {
      try {
        await accountApi.forgot(email)
      } catch (error) {
        return verificationEmail(error, email)
          ? switchTo('verify', email, '该账号尚未完成邮箱验证', 'error')
          : say(failureText(error), 'error')
      }
      switchTo('reset', email, '重置验证码已发送到邮箱，请查收', 'success')
      cooldown.start()
    })
  }

  async function reset() {
    const problem = resetProblem(resetForm)
    if (problem) return say(problem, 'error')
    const email = resetForm.email.trim()
    await submit(async () => {
      try {
        await accountApi.reset({ email, code: resetForm.code.trim(), password: resetForm.password })
      } catch (error) {
        return say(failureText(error), 'error')
      }
      // The user signs in with the address just reset, not one typed before.
      loginForm.email = email
      switchTo('login', email, '密码已更新，请使用新密码登录', 'success')
    })
  }

  return {
    view,
    busy,
    banner,
    cooldown: cooldown.seconds,
    forms: { login: loginForm, register: registerForm, verify: verifyForm, forgot: forgotForm, reset: resetForm },
    switchTo,
    signIn,
    register,
    verify,
    resendVerify,
    resendReset,
    forgot,
    reset,
  }
}
