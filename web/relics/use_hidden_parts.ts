// The hidden-parts dialog's state: the field with its suggestions and keys, the pages of
// hidden names, and hiding and restoring through the relic store's hidden set.
import { computed, nextTick, ref, type Ref } from 'vue'
import { showToast } from '../shell/kit/toast'
import { formatPlat, rarityTier } from './format'
import { clampPage, hiddenPage, hiddenPageCount, moveActive, sortedHidden, suggestHidden } from './hidden_parts'
import { useRelicStore } from './store'

export interface HiddenCard {
  name: string
  nameEn: string
  tierLabel: string
  tierCls: string
  price: string
}

export function useHiddenParts(field: Ref<HTMLInputElement | undefined>, changed: () => void) {
  const relics = useRelicStore()
  const text = ref('')
  const active = ref(-1)
  const page = ref(1)

  const names = computed(() => sortedHidden(relics.hiddenPriceItems))
  const pages = computed(() => hiddenPageCount(names.value.length))
  const suggestions = computed(() => suggestHidden(relics.allRewards(), text.value, relics.isPriceHidden))

  function cardOf(name: string): HiddenCard {
    const entry = relics.findReward(name)
    const tier = entry ? rarityTier(entry.rarity) : { label: '', cls: '' }
    const price = relics.priceOf(entry ?? name)
    const nameEn = entry && entry.nameEn !== name ? entry.nameEn : ''
    return { name, nameEn, tierLabel: tier.cls ? tier.label : '', tierCls: tier.cls, price: price > 0 ? formatPlat(price) : '--' }
  }
  const cards = computed(() => hiddenPage(names.value, page.value).map((name) => (name === null ? null : cardOf(name))))

  function clearField() {
    text.value = ''
    active.value = -1
  }

  async function hide(name: string) {
    const exact = name.trim()
    if (!exact) return
    relics.hiddenPriceItems.add(exact)
    relics.saveHiddenPriceItems()
    showToast(`已拦截：${exact}`, 'info')
    clearField()
    page.value = pages.value
    changed()
    await nextTick()
    field.value?.focus()
  }

  function restore(name: string) {
    relics.hiddenPriceItems.delete(name)
    relics.saveHiddenPriceItems()
    showToast(`已恢复：${name}`, 'success')
    page.value = clampPage(page.value, names.value.length)
    changed()
  }

  function restoreAll() {
    const count = relics.hiddenPriceItems.size
    relics.hiddenPriceItems.clear()
    relics.saveHiddenPriceItems()
    page.value = 1
    showToast(`已恢复全部 ${count} 个隐藏部件`, 'success')
    changed()
  }

  function onInput(value: string) {
    text.value = value
    active.value = -1
  }

  /** Escape is the field's own while it holds text: the dialog closes only from an empty field. */
  function onKey(event: KeyboardEvent) {
    const count = suggestions.value.length
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault()
      active.value = moveActive(active.value, count, event.key === 'ArrowDown' ? 1 : -1)
    } else if (event.key === 'Enter') {
      event.preventDefault()
      const chosen = suggestions.value[active.value]
      void hide(chosen ? chosen.name : text.value)
    } else if (event.key === 'Escape' && text.value) {
      event.stopPropagation()
      clearField()
    }
  }

  return { text, active, page, names, pages, suggestions, cards, hide, restore, restoreAll, onInput, onKey }
}
