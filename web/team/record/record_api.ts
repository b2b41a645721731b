// The service's run-record paths. A room id reaches a path encoded, so an id from a link or an
// answer can never name another path.
import { api } from '../../account/api'
import type { RecordId } from '../../account/record_id'
import type { RoomHistory, RunRecord, SelectionsAnswer, StockAnswer } from './record_types'

export function historyPath(id: RecordId, tail = ''): string {
  return `/api/team/history/${encodeURIComponent(String(id))}${tail}`
}

export const myRecord = {
  rounds: () => api.get<RunRecord>('/api/user/rounds'),
  detail: (id: RecordId) => api.get<RoomHistory>(historyPath(id)),
  toggle: (id: RecordId, body: { roundNumber: number; itemName: string; selected: boolean; slot?: number }) =>
    api.post<SelectionsAnswer>(historyPath(id, '/selections'), body),
  stock: (id: RecordId) => api.post<StockAnswer>(historyPath(id, '/stock-mine'), {}),
  autoSelect: (id: RecordId) => api.post<SelectionsAnswer>(historyPath(id, '/auto-select'), {}),
}
