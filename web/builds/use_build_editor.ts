// The editor's state: category, object, cells, replaced abilities and the form; loading an
// existing build with the category and object watchers held until it has rendered.
import { computed, nextTick, ref, watch } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import { isFilled, type BuildSlot } from './build_slot'
import type { Ability, BuildInput, BuildObject, Visibility } from './build_types'
import { buildsApi, modsApi } from './builds_api'
import type { ModCatalogEntry } from './catalog_entry'
import { capacity, formaCount, type DefaultPolarities } from './drain'
import { cycledCell, emptiedCell, freshCells, placementRefusal, rankedCell, savedSlots, withModPlaced } from './editor_cells'
import { endoCost } from './endo'
import { arcaneCells, buildSlotLayout, shardCells, type SlotDef } from './layout'

export function placeholderObject(unique: string, category: string, name: string): BuildObject {
  return { unique_name: unique, category, name_en: name, name_zh: '', icon: '', polarities: {} }
}

export function useBuildEditor() {
  const category = ref('warframe')
  const objects = ref<BuildObject[]>([])
  const object = ref<BuildObject | null>(null)
  const objectQuery = ref('')
  const cells = ref<BuildSlot[]>([])
  const replaced = ref<Record<string, Ability>>({})
  const title = ref('')
  const description = ref('')
  const visibility = ref<Visibility>('private')
  const loading = ref(false)
  const error = ref('')
  const saving = ref(false)

  const layout = computed(() => buildSlotLayout(category.value))
  const extraCells = computed<SlotDef[]>(() => [...arcaneCells(layout.value.arcanes), ...shardCells(layout.value.shards)])
  const defaults = computed<DefaultPolarities>(() => object.value?.polarities ?? {})
  const capacityFigures = computed(() => capacity(cells.value, layout.value))
  const forma = computed(() => formaCount(cells.value, defaults.value))
  const endo = computed(() => endoCost(cells.value))

  async function loadObjects(): Promise<void> {
    const asked = category.value
    try {
      const found = await modsApi.objects({ category: asked })
      if (category.value === asked) objects.value = found
    } catch {
      if (category.value === asked) objects.value = []
    }
  }

  function resetCells(): void {
    cells.value = freshCells(layout.value, defaults.value)
    replaced.value = {}
  }

  watch(category, () => {
    if (loading.value) return
    object.value = null
    objectQuery.value = ''
    resetCells()
    void loadObjects()
  })
  watch(object, (chosen, before) => {
    if (loading.value || chosen?.unique_name === before?.unique_name) return
    resetCells()
  })

  async function loadBuild(code: string): Promise<void> {
    loading.value = true
    try {
      const build = await buildsApi.get(code)
      category.value = build.category || 'warframe'
      await loadObjects()
      object.value =
        objects.value.find((one) => one.unique_name === build.itemUnique) ??
        placeholderObject(build.itemUnique, category.value, build.itemName)
      objectQuery.value = object.value.name_zh || object.value.name_en
      title.value = build.title
      description.value = build.description
      visibility.value = build.visibility || 'private'
      const byKey = new Map(build.slots.map((slot) => [slot.key, slot]))
      cells.value = [
        ...layout.value.cells.map((cell) => byKey.get(cell.key) ?? emptiedCell(cell.key, defaults.value)),
        ...build.slots.filter((slot) => slot.key.startsWith('shard') || slot.key.startsWith('arcane')),
      ]
      replaced.value = Object.fromEntries(Object.entries(build.abilities ?? {}).filter(([, ability]) => Boolean(ability)))
    } catch (failure) {
      error.value = errorMessage(failure, '加载失败')
      await loadObjects()
    } finally {
      await nextTick()
      loading.value = false
    }
  }

  async function start(code?: string): Promise<void> {
    if (code) return loadBuild(code)
    resetCells()
    await loadObjects()
  }

  const cellOf = (key: string) => cells.value.find((slot) => slot.key === key)
  function setCell(slot: BuildSlot): void {
    cells.value = cellOf(slot.key) ? cells.value.map((one) => (one.key === slot.key ? slot : one)) : [...cells.value, slot]
  }
  function removeCell(key: string): void {
    cells.value = cells.value.filter((one) => one.key !== key)
  }

  /** Places the mod, or answers why it cannot go there. */
  function place(def: SlotDef, mod: ModCatalogEntry): string {
    const refusal = placementRefusal(mod, def, cells.value)
    if (refusal) return refusal
    if (!cellOf(def.key)) cells.value = [...cells.value, emptiedCell(def.key, defaults.value)]
    cells.value = withModPlaced(cells.value, def.key, mod, defaults.value)
    return ''
  }
  const cyclePolarity = (key: string) => setCell(cycledCell(cellOf(key) ?? emptiedCell(key, defaults.value)))
  function unequip(key: string): void {
    if (key.startsWith('shard') || key.startsWith('arcane')) removeCell(key)
    else setCell(emptiedCell(key, defaults.value))
  }
  function setRank(key: string, rank: number): void {
    const slot = cellOf(key)
    if (slot && isFilled(slot)) setCell(rankedCell(slot, rank))
  }

  function input(): BuildInput {
    const chosen = object.value!
    const body: BuildInput = {
      title: title.value.trim(),
      category: category.value,
      item_name: chosen.name_en,
      item_unique: chosen.unique_name,
      forma_count: forma.value,
      capacity_used: capacityFigures.value.used,
      description: description.value.trim().slice(0, 500),
      visibility: visibility.value,
      slots: savedSlots(cells.value),
    }
    if (category.value === 'warframe') body.abilities = replaced.value
    return body
  }

  /** The saved build's code, or null when the form or the service refused. */
  async function save(editing?: string): Promise<string | null> {
    error.value = ''
    if (!title.value.trim()) {
      error.value = '请填写配置名称'
      return null
    }
    if (!object.value) {
      error.value = '请选择配装对象'
      return null
    }
    saving.value = true
    try {
      const answer = editing ? await buildsApi.update(editing, input()) : await buildsApi.create(input())
      return answer.code
    } catch (failure) {
      error.value = errorMessage(failure, '保存失败')
      return null
    } finally {
      saving.value = false
    }
  }

  return {
    category,
    objects,
    object,
    objectQuery,
    cells,
    replaced,
    title,
    description,
    visibility,
    loading,
    error,
    saving,
    layout,
    extraCells,
    defaults,
    capacityFigures,
    forma,
    endo,
    start,
    setCell,
    removeCell,
    place,
    cyclePolarity,
    unequip,
    setRank,
    save,
  }
}

export type BuildEditorState = ReturnType<typeof useBuildEditor>
