// Penalty decisions as the console words and checks them before anything is sent.
import { penaltyKind } from './admin_rules'

/** The question before a penalty is applied to one user; plain text, shown as text. */
export function penaltyConfirmText(name: string, action: string, days: string): string {
  const label = penaltyKind(action).label
  const term = days.trim() === '' ? `${label}（永久）` : `${label} ${days.trim()} 天`
  return `确定对「${name}」执行「${term}」吗？`
}

export function liftConfirmText(name: string): string {
  return `解除对「${name}」的处罚吗？`
}

/** Why an appeal decision cannot be sent yet, or '' when it can. */
export function appealDecisionRefusal(decision: string, days: string): string {
  return decision === 'reduced' && days.trim() === '' ? '减期请先填天数' : ''
}

/** Why a report's penalty cannot be sent yet, or '' when it can. */
export function penaltyRefusal(reason: string): string {
  return reason.trim() === '' ? '请填写处罚理由' : ''
}
