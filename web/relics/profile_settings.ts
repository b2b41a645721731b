// The user's profile settings: read once from the service, mirrored in local storage so a
// failed read or a signed-out page still has the last value, written in call order.
//
// Both the cached state and the mirror belong to one user. On a change of user the cache,
// the read in progress and the writes not yet sent are dropped, and the mirror of the user
// who left is removed; each user's mirror sits under keys of its own, so the next person
// at this machine never sees the previous one's history or panels.

export interface ProfileState {
  settings: Record<string, unknown>
}

export interface ProfileSettingsOptions {
  read: () => Promise<ProfileState>
  write: (key: string, value: unknown) => Promise<ProfileState>
  hasSession: () => boolean
  /** The signed-in user's id, null when signed out. */
  currentUser: () => string | null
  storage?: () => Storage
}

const MIRROR_PREFIX = 'wf-v2:'

export function mirrorKey(user: string | null, key: string): string {
  return user === null ? `${MIRROR_PREFIX}${key}` : `${MIRROR_PREFIX}user:${user}:${key}`
}

export function createProfileSettings({ read, write, hasSession, currentUser, storage = () => localStorage }: ProfileSettingsOptions) {
  let owner: string | null = null
  let cached: ProfileState | null = null
  let reading: Promise<ProfileState | null> | null = null
  let writes: Promise<void> = Promise.resolve()

  function forgetMirrorOf(user: string): void {
    try {
      const store = storage()
      const prefix = mirrorKey(user, '')
      const keys = Array.from({ length: store.length }, (_, i) => store.key(i)).filter((key) => key?.startsWith(prefix))
      for (const key of keys) store.removeItem(key as string)
    } catch {
      // Storage refused: nothing was mirrored there either.
    }
  }

  /** Resets everything held for the previous user when someone else is signed in now. */
  function followUser(): string | null {
    const user = currentUser()
    if (user === owner) return user
    if (owner !== null) forgetMirrorOf(owner)
    owner = user
    cached = null
    reading = null
    return user
  }

  function writeMirror(key: string, value: unknown): void {
    try {
      storage().setItem(mirrorKey(owner, key), JSON.stringify(value))
    } catch {
      // Private mode or a full quota: the service still holds the value.
    }
  }

  function readMirror<T>(key: string, fallback: T): T {
    try {
      const raw = storage().getItem(mirrorKey(owner, key))
      return raw === null ? fallback : (JSON.parse(raw) as T)
    } catch {
      return fallback
    }
  }

  async function fetchProfileState(): Promise<ProfileState | null> {
    followUser()
    if (cached) return cached
    if (!hasSession()) return null
    if (!reading) {
      const user = owner
      const current = read().then(
        (state) => {
          // A read that outlived its user must not fill the next user's cache.
          if (currentUser() === user && reading === current) cached = state
          return state
        },
        (err: unknown) => {
          if (reading === current) reading = null
          throw err
        },
      )
      reading = current
    }
    return reading
  }

  async function getProfileSetting<T>(key: string, fallback: T): Promise<T> {
    try {
      const state = await fetchProfileState()
      const value = state?.settings?.[key]
      if (value !== undefined) {
        writeMirror(key, value)
        return value as T
      }
    } catch {
      // Unreadable profile: the mirror answers.
    }
    return readMirror(key, fallback)
  }

  function setProfileSetting(key: string, value: unknown): Promise<void> {
    followUser()
    writeMirror(key, value)
    if (cached) cached.settings = { ...cached.settings, [key]: value }
    if (!hasSession()) return Promise.resolve()
    const user = owner
    writes = writes.then(async () => {
      // A write queued before a change of user must not land in the next user's profile.
      if (currentUser() !== user) return
      try {
        const state = await write(key, value)
        if (currentUser() === user) cached = state
      } catch {
        // The mirror already holds the value.
      }
    })
    return writes
  }

  return { fetchProfileState, getProfileSetting, setProfileSetting, followUser }
}
