// A recording stand-in for the shell's page API object, shared by the unit tests and by the
// end-to-end tests that run pages in Chromium. It has the members `PAGE_API_MEMBERS` lists;
// each call is recorded and answered as the test says.
import { PAGE_API_MEMBERS, type MemberTreeOf, type PageApi, type ShellEventHandler } from './page_api'

/** A value to resolve with, a text to reject with, or 'hold' to stay pending until settled. */
export type FakeAnswer = { value: unknown } | { reject: string } | 'hold'

export interface FakePageApiOptions {
  /** The window's label; "main" unless given. */
  label?: string
  /** The service origin the shell says it was configured with; empty unless given. */
  serviceOrigin?: string
  /** Answers of `core.invoke`, by command name; any other command answers null. */
  commands?: Record<string, FakeAnswer>
  /** Answers of the other members, by path ("http.fetch"); any other answers null. */
  members?: Record<string, FakeAnswer>
  /** Top-level members left out, as from a shell without them ("http"). */
  absent?: string[]
}

export interface FakeCall {
  /** The member's path: "core.invoke", "opener.openUrl". */
  member: string
  args: unknown[]
}

/** Where a page's emitted event goes: every window (`to` null) or the window of that label. */
export type FakeEmitRoute = (name: string, payload: unknown, to: string | null) => void

export interface FakePageApi {
  api: PageApi
  calls: FakeCall[]
  /** Delivers a shell event to the listeners of its name, as the shell would, stamped with the emitting window's label when given. */
  deliver(name: string, payload: unknown, source?: string): void
  /** Passes this page's emits on (see `linkFakePageApis`); unrouted emits are only recorded. */
  routeEmits(route: FakeEmitRoute): void
  /** Settles the oldest held call of that command ("web_url") or member ("http.fetch"). */
  settle(key: string, answer: Exclude<FakeAnswer, 'hold'>): void
}

// Self-contained (nothing from outside the function body) so that an end-to-end test can
// send its source into a browser page: `members` is `PAGE_API_MEMBERS` and `record`, when
// given, hears every call as well.
export function createFakePageApi(options: FakePageApiOptions, members: MemberTreeOf, record?: (call: FakeCall) => void): FakePageApi {
  const calls: FakeCall[] = []
  const held = new Map<string, ((answer: Exclude<FakeAnswer, 'hold'>) => void)[]>()
  const listeners = new Map<number, { name: string; handler: ShellEventHandler }>()
  let nextListener = 1
  let route: FakeEmitRoute | undefined
  const label = options.label ?? 'main'
  const values: Record<string, unknown> = { label, serviceOrigin: options.serviceOrigin ?? '' }

  const answerWith = (key: string, answer: FakeAnswer | undefined): Promise<unknown> => {
    if (answer === 'hold') {
      return new Promise((resolve, reject) => {
        const queue = held.get(key) ?? []
        queue.push((settled) => ('reject' in settled ? reject(settled.reject) : resolve(settled.value)))
        held.set(key, queue)
      })
    }
    if (answer === undefined) return Promise.resolve(null)
    return 'reject' in answer ? Promise.reject(answer.reject) : Promise.resolve(answer.value)
  }

  const listen = (name: string, handler: ShellEventHandler): Promise<() => Promise<void>> => {
    const id = nextListener++
    listeners.set(id, { name, handler })
    return Promise.resolve(() => {
      listeners.delete(id)
      return Promise.resolve()
    })
  }

  // Members that keep state rather than answer from the options.
  const behaviour: Record<string, (...args: never[]) => unknown> = {
    'core.invoke': (cmd: string) => answerWith(cmd, options.commands?.[cmd]),
    'event.listen': listen,
    'event.once': (name: string, handler: ShellEventHandler) => {
      let stop: () => Promise<void> = () => Promise.resolve()
      const once = listen(name, (event) => {
        void stop()
        handler(event)
      })
      return once.then((unlisten) => (stop = unlisten))
    },
    'event.unlisten': (_name: string, id: number) => {
      listeners.delete(id)
      return Promise.resolve()
    },
    'event.emit': (name: string, payload: unknown) => {
      route?.(name, payload, null)
      return Promise.resolve(null)
    },
    'event.emitTo': (to: string, name: string, payload: unknown) => {
      route?.(name, payload, to)
      return Promise.resolve(null)
    },
  }

  const build = (tree: MemberTreeOf, prefix: string): Record<string, unknown> => {
    const node: Record<string, unknown> = {}
    for (const [name, kind] of Object.entries(tree)) {
      const path = prefix + name
      if (prefix === '' && options.absent?.includes(name)) continue
      if (kind === 'value') node[name] = values[name]
      else if (kind !== 'function') node[name] = build(kind, `${path}.`)
      else {
        node[name] = (...args: unknown[]) => {
          const call = { member: path, args }
          calls.push(call)
          record?.(call)
          const own = behaviour[path] as ((...a: unknown[]) => unknown) | undefined
          return own ? own(...args) : answerWith(path, options.members?.[path])
        }
      }
    }
    return node
  }

  return {
    api: build(members, '') as unknown as PageApi,
    calls,
    deliver(name, payload, source) {
      for (const { name: heard, handler } of [...listeners.values()]) {
        if (heard === name) handler(source === undefined ? { event: name, payload } : { event: name, payload, source })
      }
    },
    routeEmits(next) {
      route = next
    },
    settle(key, answer) {
      const next = held.get(key)?.shift()
      if (!next) throw new Error(`no held call of ${key}`)
      next(answer)
    },
  }
}

/** The stand-in with the declared members, for tests that run beside the page code. */
export function fakePageApi(options: FakePageApiOptions = {}, record?: (call: FakeCall) => void): FakePageApi {
  return createFakePageApi(options, PAGE_API_MEMBERS, record)
}

// The shell's event relay between stand-ins of several windows: an emit reaches every linked
// window (or the one of its target label) after the emitting call has returned, stamped with
// the emitting window's label as its source.
export function linkFakePageApis(...windows: FakePageApi[]): void {
  for (const from of windows) {
    from.routeEmits((name, payload, to) => {
      const targets = windows.filter((window) => to === null || window.api.label === to)
      queueMicrotask(() => {
        for (const target of targets) target.deliver(name, payload, from.api.label)
      })
    })
  }
}
