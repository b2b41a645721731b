// The release check, once per page inside the shell: the service's latest installer against
// the shell's own version. Every failure ends it quietly.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { apiFetch, appVersion, inShell } from '../../account/transport'
import { offeredRelease, SKIPPED_VERSION_KEY, type ReleaseInfo } from './release'

export const useReleaseStore = defineStore('release', () => {
  const info = ref<ReleaseInfo | null>(null)
  const open = ref(false)
  const forced = ref(false)
  const checked = ref(false)

  function offer(release: ReleaseInfo, isForced: boolean): void {
    info.value = release
    forced.value = isForced
    open.value = true
  }

  function close(): void {
    if (!forced.value) open.value = false
  }

  return { info, open, forced, checked, offer, close }
})

export function skippedVersion(): string | null {
  try {
    return localStorage.getItem(SKIPPED_VERSION_KEY)
  } catch {
    return null
  }
}

export function skipVersion(version: string): void {
  try {
    localStorage.setItem(SKIPPED_VERSION_KEY, version)
  } catch {
    // Not remembered: the dialog comes back on the next start.
  }
}

async function latestRelease(): Promise<ReleaseInfo | null> {
  const answer = await apiFetch('/api/site/release', { headers: { 'X-Requested-With': 'fetch' } })
  if (!answer.ok) return null
  try {
    return (await answer.json()) as ReleaseInfo
  } catch {
    return null
  }
}

async function check(): Promise<void> {
  const current = appVersion()
  if (!current) return
  const release = await latestRelease()
  const offered = offeredRelease(release, current, skippedVersion())
  if (release && offered) useReleaseStore().offer(release, offered.forced)
}

export function checkAppRelease(delay = 2000): void {
  const store = useReleaseStore()
  if (!inShell || store.checked) return
  store.checked = true
  setTimeout(() => void check().catch(() => undefined), delay)
}
