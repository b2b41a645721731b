// The unit taxes a dialog shows, one map per dialog.
import { ref } from 'vue'
import { trade } from './trade_api'
import type { TradeTax } from './trade_types'

export function useTradeTaxes() {
  const taxes = ref<Record<string, TradeTax>>({})
  const taxOf = (slug: string | undefined) => (slug ? (taxes.value[slug]?.tax ?? 0) : 0)
  const taxHasEst = () => Object.values(taxes.value).some((tax) => tax.est)
  async function loadTaxes(slugs: readonly string[]) {
    if (!slugs.length) {
      taxes.value = {}
      return
    }
    try {
      taxes.value = (await trade.taxes(slugs)).taxes
    } catch {
      taxes.value = {}
    }
  }
  return { taxes, taxOf, taxHasEst, loadTaxes }
}
