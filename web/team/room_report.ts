// What the room's report and block dialogs say and send.
import type { RecordId } from '../account/record_id'
import type { RoomChatMessage, RoomMember } from './room_types'

export const MIN_REPORT_DETAIL = 3
export const MAX_REPORT_DETAIL = 500
const QUOTE_LENGTH = 60

export interface ReportDraft {
  targetId: string
  messageId: RecordId | null
  hint: string
  category: string
}

export interface ReportSource {
  chatMessage?: RoomChatMessage | null
  name?: string
}

/**
 * The dialog's opening state, or null when nothing names the player. A player who has left is
 * named by the message they sent, else by the name the caller gave.
 */
export function reportDraft(userId: RecordId, source: ReportSource, member: RoomMember | undefined): ReportDraft | null {
  const message = source.chatMessage ?? null
  if (!member && !message && !source.name) return null
  const shown = member?.name || message?.name || source.name || '该玩家'
  const body = message?.body ?? message?.text ?? ''
  const quote = message && body ? `｜附带消息：“${body.slice(0, QUOTE_LENGTH)}”` : ''
  return {
    targetId: String(userId),
    messageId: message?.id ?? null,
    hint: `举报对象：${shown}（人工审核，恶意举报会被处罚）${quote}`,
    category: message ? 'spam_ads' : 'other',
  }
}

/** The error a detail gives before anything is sent, or empty text. */
export function detailError(detail: string): string {
  return Array.from(detail.trim()).length < MIN_REPORT_DETAIL ? '举报说明至少写 3 个字' : ''
}

export interface RoomReportBody {
  targetId: string
  roomId: string | null
  category: string
  detail: string
  chatMessageId: RecordId | null
}

/** The detail goes as typed; the service trims it. */
export function reportBody(draft: ReportDraft, roomId: RecordId | undefined, category: string, detail: string): RoomReportBody {
  return {
    targetId: draft.targetId,
    roomId: roomId === undefined ? null : String(roomId),
    category: category || 'other',
    detail,
    chatMessageId: draft.messageId,
  }
}

export type BlockSplit = 'left' | 'kicked' | undefined

/** What the page does after a block: leave the room with a notice, or only say what happened. */
export function blockOutcome(split: BlockSplit, name: string): { exit: string } | { toast: string } {
  if (split === 'left') return { exit: blockExitNotice(name) }
  if (split === 'kicked') return { toast: `已将 ${name} 移出房间并拉黑` }
  return { toast: `已拉黑 ${name}` }
}

export const blockExitNotice = (name: string) => `已拉黑 ${name}，并退出了该房间`
