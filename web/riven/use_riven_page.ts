// The riven page's state: the weapon, its family and meta, the lines being edited, the grade
// they earn and the draft kept across a hot-fix reload.
import { computed, ref, shallowRef } from 'vue'
import { showToast } from '../shell/kit/toast'
import {
  addLine,
  canMakeNegative,
  flipSign,
  lineText,
  padLines,
  removeLine,
  rescaleLines,
  rescaleToast,
  toggleLock,
  emptyLine,
  type PageLine,
} from './page_lines'
import { restoreRivenDraft, saveRivenDraft } from './riven_draft'
import { gradeRiven } from './riven_grade'
import { spliceHints } from './splice_hints'
import { familyMatrix, variantScore } from './variant_matrix'
import {
  familyWeapons,
  loadRivenMeta,
  loadRivenWeapons,
  metaOfFamilyExact,
  rivenMeta,
  rivenWeapons,
  type RivenWeapon,
} from './riven_weapons'

/** Sent by the hot-fix reload a moment before it reloads the page. */
export const PRE_RELOAD_EVENT = 'app:pre-reload'

export function useRivenPage(storage: Storage = sessionStorage) {
  const weapon = shallowRef<RivenWeapon | null>(null)
  const search = ref('')
  const lines = ref<PageLine[]>([emptyLine(), emptyLine()])

  const family = computed(() => (weapon.value ? familyWeapons(rivenWeapons, weapon.value.family) : []))
  const meta = computed(() => (weapon.value ? metaOfFamilyExact(rivenMeta, weapon.value.family) : null))
  const grade = computed(() => gradeRiven(weapon.value, lines.value, 8, meta.value))
  const headline = computed(() => (weapon.value ? variantScore(weapon.value, grade.value, family.value) : { score: null, grade: null }))
  const matrix = computed(() => (weapon.value ? familyMatrix(weapon.value, family.value, lines.value, meta.value) : null))
  const hints = computed(() => spliceHints(lines.value, weapon.value?.cls ?? null))

  /** Picks a weapon; a variant of the same family carries the values over at its disposition. */
  function selectWeapon(next: RivenWeapon, rescale = true): void {
    const current = weapon.value
    let changed = lines.value
    if (rescale && current && current.family === next.family && current.slug !== next.slug) {
      const rescaled = rescaleLines(lines.value, current, next)
      changed = rescaled.lines
      if (rescaled.changed) showToast(rescaleToast(next, rescaled.ratio), 'info')
    }
    weapon.value = next
    search.value = next.zh || next.en
    lines.value = changed.map((line) => (line.stat ? { ...line, q: lineText(line.stat, next.cls) } : line))
  }

  function setLines(next: readonly PageLine[]): void {
    lines.value = padLines(next)
  }

  function updateLine(index: number, change: Partial<PageLine>): void {
    lines.value = lines.value.map((line, at) => (at === index ? { ...line, ...change } : line))
  }

  const editing = {
    add: () => (lines.value = addLine(lines.value)),
    remove: (index: number) => (lines.value = removeLine(lines.value, index)),
    lock: (index: number) => (lines.value = toggleLock(lines.value, index)),
    canMakeNegative: (index: number) => canMakeNegative(lines.value, index),
    flip(index: number): void {
      const change = flipSign(lines.value, index)
      if (change.lines) lines.value = change.lines
      else showToast(change.refused, 'error')
    },
  }

  function saveDraft(): void {
    saveRivenDraft(storage, weapon.value, lines.value)
  }

  /** Loads the weapon list, then takes up a draft left by a reload; the meta table follows. */
  async function start(): Promise<void> {
    const weapons = await loadRivenWeapons().catch(() => [])
    const draft = restoreRivenDraft(storage, weapons)
    if (draft?.weapon) selectWeapon(draft.weapon, false)
    if (draft?.lines) setLines(draft.lines)
    await loadRivenMeta().catch(() => undefined)
  }

  return {
    weapon,
    search,
    lines,
    family,
    meta,
    grade,
    headline,
    matrix,
    hints,
    selectWeapon,
    setLines,
    updateLine,
    editing,
    saveDraft,
    start,
  }
}

export type RivenPageState = ReturnType<typeof useRivenPage>
