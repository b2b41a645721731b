// The session store "auth": who is signed in. The session itself is the service's HttpOnly
// cookie; the page only ever holds the user the service reports.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { accountApi } from './account_api'
import { ADMIN_ROLES } from './roles'
import { markSessionActive, onSessionEnded } from './session'

export interface AuthUser {
  id: string
  uid: number
  username: string
  name: string
  email: string
  emailVerified: boolean
  role: string
  permissions: string[]
  manualStatus: string
}

export const useAuthStore = defineStore('auth', () => {
  const user = ref<AuthUser | null>(null)
  const loaded = ref(false)
  const inGame = ref(false)

  const isLoggedIn = computed(() => user.value !== null)
  const isAdmin = computed(() => ADMIN_ROLES.includes(user.value?.role ?? ''))
  // Staff reach the console: a full role, or any permission a role gives.
  const isStaff = computed(() => isAdmin.value || (user.value?.permissions?.length ?? 0) > 0)

  // A session the service has ended (a 401 on a held session) leaves no user behind.
  onSessionEnded(() => {
    user.value = null
  })

  async function fetch(): Promise<AuthUser | null> {
    try {
      user.value = (await accountApi.me()).user ?? null
    } catch {
      user.value = null
    }
    loaded.value = true
    markSessionActive(user.value !== null)
    return user.value
  }

  async function login(email: string, password: string): Promise<AuthUser> {
    const answer = await accountApi.login({ email, password })
    user.value = answer.user
    markSessionActive(true)
    return answer.user
  }

  async function logout(): Promise<void> {
    await accountApi.logout().catch(() => undefined)
    user.value = null
    markSessionActive(false)
  }

  return { user, loaded, inGame, isLoggedIn, isAdmin, isStaff, fetch, login, logout }
})
