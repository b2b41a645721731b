// The main page's side of the chat window's relay: the chat window never talks to the service,
// it sends each request as a "chat-api" event; the main page performs it with its own session
// and answers "chat-api-res" to the chat window alone. Requests from any other window are
// refused, and every argument is checked before anything reaches the service.
import { CHAT_RELAY_EVENTS, type ChatApiRequest, type ChatApiResponse, type ShellEvents } from '../shell/bridge/events'
import type { ShellEvent } from '../shell/bridge/page_api'
import { WINDOW_LABELS } from '../shell/bridge/window_labels'
import { socialApi } from './social_api'
import { moderation } from '../team/team_api'

/** What a request's argument must be: text (a number is written as text, missing is empty), text when given, text or null, a flag, a record. */
type ArgKind = 'text' | 'optText' | 'textOrNull' | 'bool' | 'record'

export type ChatOpKind = 'read' | 'write'

interface ChatOp {
  kind: ChatOpKind
  args: readonly ArgKind[]
  /** Called with the arguments decoded as `args` says. */
  run: (...args: never[]) => Promise<unknown>
}

export interface ChatRelayService {
  social: Pick<
    typeof socialApi,
    | 'friends'
    | 'chatList'
    | 'chatSend'
    | 'chatRead'
    | 'chatRecall'
    | 'chatClear'
    | 'chatTyping'
    | 'friendRequest'
    | 'friendAccept'
    | 'friendDecline'
    | 'friendRemove'
    | 'friendWatch'
    | 'friendInvite'
    | 'setLfg'
    | 'setSignature'
    | 'groupCreate'
    | 'groupRename'
    | 'groupDelete'
    | 'groupMove'
    | 'recent'
  >
  report: (report: object) => Promise<unknown>
  /** The signed-in user as the chat window learns it: empty id when signed out. */
  me: () => { id: string; name: string }
}

function chatOps({ social, report, me }: ChatRelayService): Record<string, ChatOp> {
  // Each op names its argument kinds and takes them already decoded.
  const op = <A extends unknown[]>(kind: ChatOpKind, args: ArgKind[], run: (...a: A) => Promise<unknown>): ChatOp => ({
    kind,
    args,
    run: run as unknown as ChatOp['run'],
  })
  return {
    me: op('read', [], () => Promise.resolve(me())),
    friends: op('read', [], () => social.friends()),
    chatList: op('read', ['text', 'optText'], (fid: string, before: string | undefined) => social.chatList(fid, before)),
    chatSend: op('write', ['text', 'text'], (fid: string, body: string) => social.chatSend(fid, body)),
    chatRead: op('read', ['text'], (fid: string) => social.chatRead(fid)),
    chatRecall: op('write', ['text', 'text'], (fid: string, id: string) => social.chatRecall(fid, id)),
    chatClear: op('write', ['text'], (fid: string) => social.chatClear(fid)),
    chatTyping: op('write', ['text'], (fid: string) => social.chatTyping(fid)),
    report: op('write', ['record'], (body: object) => report(body)),
    friendRequest: op('write', ['text'], (name: string) => social.friendRequest(name)),
    friendAccept: op('write', ['text'], (fid: string) => social.friendAccept(fid)),
    friendDecline: op('write', ['text'], (fid: string) => social.friendDecline(fid)),
    friendRemove: op('write', ['text'], (fid: string) => social.friendRemove(fid)),
    friendWatch: op('write', ['text', 'bool'], (fid: string, on: boolean) => social.friendWatch(fid, on)),
    friendInvite: op('write', ['text'], (fid: string) => social.friendInvite(fid)),
    setLfg: op('write', ['bool', 'text'], (on: boolean, note: string) => social.setLfg({ on, note })),
    setSignature: op('write', ['text'], (text: string) => social.setSignature(text)),
    groupCreate: op('write', ['text'], (name: string) => social.groupCreate(name)),
    groupRename: op('write', ['text', 'text'], (id: string, name: string) => social.groupRename(id, name)),
    groupDelete: op('write', ['text'], (id: string) => social.groupDelete(id)),
    groupMove: op('write', ['text', 'textOrNull'], (userId: string, groupId: string | null) => social.groupMove(userId, groupId)),
    recentTeammates: op('read', [], () => social.recent()),
  }
}

const asText = (value: unknown): string | undefined =>
  typeof value === 'string' ? value : typeof value === 'number' && Number.isFinite(value) ? String(value) : undefined

const EXPECTED: Record<ArgKind, string> = {
  text: 'text',
  optText: 'text',
  textOrNull: 'text or null',
  bool: 'true or false',
  record: 'an object',
}

// The argument as the op takes it, or undefined when it has the wrong type.
function decodeArg(kind: ArgKind, value: unknown): { value: unknown } | undefined {
  switch (kind) {
    case 'text':
      return value === undefined ? { value: '' } : wrap(asText(value))
    case 'optText':
      return value === undefined ? { value: undefined } : wrap(asText(value))
    case 'textOrNull':
      return value === null ? { value: null } : wrap(asText(value))
    case 'bool':
      return typeof value === 'boolean' ? { value } : undefined
    case 'record':
      return typeof value === 'object' && value !== null && !Array.isArray(value) ? { value } : undefined
  }
}
const wrap = (value: string | undefined) => (value === undefined ? undefined : { value })

/** The arguments as the op takes them, or the text that says which one is wrong. */
export function decodeArgs(name: string, kinds: readonly ArgKind[], args: unknown): unknown[] | string {
  if (!Array.isArray(args)) return `bad args of ${name}: a list expected`
  const decoded: unknown[] = []
  for (const [index, kind] of kinds.entries()) {
    const arg = decodeArg(kind, args[index])
    if (!arg) return `bad argument ${index + 1} of ${name}: ${EXPECTED[kind]} expected`
    decoded.push(arg.value)
  }
  return decoded
}

const messageOf = (error: unknown): string => {
  const message: unknown = typeof error === 'object' && error !== null ? Reflect.get(error, 'message') : error
  return typeof message === 'string' && message !== '' ? message : '请求失败'
}

/** Performs one request; never throws. */
export async function answerChatRequest(ops: Record<string, ChatOp>, request: Partial<ChatApiRequest>): Promise<ChatApiResponse> {
  const id = String(request.id ?? '')
  const name = String(request.op ?? '')
  const op = Object.hasOwn(ops, name) ? ops[name] : undefined
  if (!op) return { id, ok: false, err: 'unknown op' }
  const args = decodeArgs(name, op.args, request.args)
  if (typeof args === 'string') return { id, ok: false, err: args }
  try {
    const data = await (op.run as (...a: unknown[]) => Promise<unknown>)(...args)
    return { id, ok: true, data: data ?? null }
  } catch (error) {
    return { id, ok: false, err: messageOf(error) }
  }
}

const ignore = () => undefined

/** The service calls of the relay, over this page's client. */
export function serviceForChat(me: ChatRelayService['me']): ChatRelayService {
  return { social: socialApi, report: (body) => moderation.report(body), me }
}

// Listens for the chat window's requests and, once listening, tells it so.
export async function serveChatApi(events: ShellEvents, service: ChatRelayService): Promise<void> {
  const ops = chatOps(service)
  const chat = WINDOW_LABELS.chat
  await events.listen(CHAT_RELAY_EVENTS.chatApi, (event: ShellEvent<ChatApiRequest>) => {
    if (event.source !== chat || typeof event.payload !== 'object' || event.payload === null) return
    void answerChatRequest(ops, event.payload).then((answer) => events.emitTo(chat, CHAT_RELAY_EVENTS.chatApiRes, answer).catch(ignore))
  })
  await events.emitTo(chat, CHAT_RELAY_EVENTS.chatApiReady, true).catch(ignore)
}
