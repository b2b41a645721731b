// The moderation queue's reading of reports: evidence, texts and pages.
import { formatShortDateTime } from '../../shell/format/format'
import type { AdminReport, HistoryEvidence, ReportEvidence } from '../admin_types'

export const MODERATION_PAGE_SIZE = 16

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)

/** The evidence of a report, whether it came as an object or as the JSON text of one; unreadable evidence is none. */
export function parseEvidence(evidence: unknown): ReportEvidence | null {
  if (isObject(evidence)) return evidence as ReportEvidence
  if (typeof evidence !== 'string' || evidence.trim() === '') return null
  try {
    const parsed: unknown = JSON.parse(evidence)
    return isObject(parsed) ? (parsed as ReportEvidence) : null
  } catch {
    return null
  }
}

export function reportText(report: Pick<AdminReport, 'detail' | 'evidence'>): string {
  return report.detail || parseEvidence(report.evidence)?.chatMessage?.body || '无文字描述'
}

export function evidenceHistory(evidence: ReportEvidence | null): HistoryEvidence[] {
  return Array.isArray(evidence?.history) ? evidence.history : []
}

/** One snapshot line: "<finish time, or 第<round>轮> · <member> · <relic or ?>·<refinement> · <drop>". */
export function historyLine(entry: HistoryEvidence): string {
  const when = entry.round_finished_at ? formatShortDateTime(entry.round_finished_at) : `第${entry.round_number}轮`
  return [when, entry.member_name, `${entry.relic || '?'}·${entry.refinement ?? ''}`, entry.drop_name ?? ''].join(' · ')
}

export function contextText(context: { author: string; body: string }[] | undefined): string {
  return (context ?? []).map((line) => `${line.author}：${line.body}`).join(' ｜ ')
}

export const REPORT_STATUS_CHIPS = [
  { value: 'pending', label: '待审' },
  { value: 'dismissed', label: '已驳回' },
  { value: 'actioned', label: '已处罚' },
  { value: '', label: '全部' },
]

export const REPORT_HEADINGS: Record<string, string> = {
  pending: '待审举报',
  dismissed: '已驳回举报',
  actioned: '已处罚举报',
  '': '全部举报',
}

export const APPEAL_STATUS_CHIPS = [
  { value: 'pending', label: '待复核' },
  { value: 'upheld', label: '已维持' },
  { value: 'reduced', label: '已减期' },
  { value: 'revoked', label: '已撤销' },
  { value: '', label: '全部' },
]

export const APPEAL_HEADINGS: Record<string, string> = {
  pending: '待复核申诉',
  upheld: '已维持申诉',
  reduced: '已减期申诉',
  revoked: '已撤销申诉',
  '': '全部申诉',
}

export const MODERATION_TABS = [
  { sub: 'reports', label: '举报审核', perm: 'review.view' },
  { sub: 'penalties', label: '罚单管理', perm: 'penalties.view' },
  { sub: 'appeals', label: '申诉复核', perm: 'appeals.view' },
]

/** "<start> ～ <end>", or "<start> 起永久有效" for a penalty without end. */
export function termText(start: string, end: string): string {
  return end ? `${start} ～ ${end}` : `${start} 起永久有效`
}
