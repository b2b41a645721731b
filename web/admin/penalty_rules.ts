// Penalty decisions as the console words and checks them before anything is sent.

/** The question before a penalty is lifted; plain text, shown as text. */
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
