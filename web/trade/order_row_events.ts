// The events an order row raises, and the relay every list of rows uses to pass them up unchanged.
import type { TradeClaim, TradeOrder } from './trade_types'

export type OrderActKind = 'bump' | 'visible' | 'cancel'
export type ClaimActKind = 'done' | 'release'

export type OrderRowEvents = {
  take: [order: TradeOrder]
  edit: [order: TradeOrder]
  report: [order: TradeOrder]
  act: [kind: OrderActKind, order: TradeOrder]
  claimAct: [kind: ClaimActKind, order: TradeOrder, claim: TradeClaim]
  copy: [order: TradeOrder]
  copyClaim: [order: TradeOrder, claim: TradeClaim]
}

/** Listeners for the row events, keyed as `v-on` takes them. */
export type OrderRowHandlers = { [Event in keyof OrderRowEvents]: (...args: OrderRowEvents[Event]) => unknown }

type Overloads<Union> = (Union extends unknown ? (each: Union) => void : never) extends (all: infer Both) => void ? Both : never
/** The `emit` of a component that declares at least the row events. */
type RowEventEmit = Overloads<
  { [Event in keyof OrderRowEvents]: (event: Event, ...args: OrderRowEvents[Event]) => void }[keyof OrderRowEvents]
>

/** Listeners that emit each row event again from the component that owns `emit`. */
export function relayOrderRowEvents(emit: RowEventEmit): OrderRowHandlers {
  return {
    take: (order) => emit('take', order),
    edit: (order) => emit('edit', order),
    report: (order) => emit('report', order),
    act: (kind, order) => emit('act', kind, order),
    claimAct: (kind, order, claim) => emit('claimAct', kind, order, claim),
    copy: (order) => emit('copy', order),
    copyClaim: (order, claim) => emit('copyClaim', order, claim),
  }
}
