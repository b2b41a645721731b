// The announcement editor's state: the form, a new announcement's stored draft, the templates'
// two-click overwrite and the save.
import { reactive, ref, watch } from 'vue'
import type { RecordId } from '../../account/record_id'
import { admin } from '../admin_api'
import { errorText } from '../admin_rules'
import { adminToast } from '../admin_toast'
import type { AdminAnnouncement } from '../admin_types'
import { clearDraft, loadDraft, storeDraft, type StoredDraft } from './announce_draft'
import {
  ANNOUNCE_TEMPLATES,
  announceRecord,
  blankForm,
  copyForm,
  createdText,
  endFor,
  formOf,
  saveRefusal,
  startFor,
  type AnnounceForm,
  type EndChoice,
  type StartChoice,
} from './announce_rules'

export function useAnnounceEditor(onSaved: () => void) {
  const open = ref(false)
  const editingId = ref<RecordId | null>(null)
  const form = reactive<AnnounceForm>(blankForm())
  const startChoice = ref<StartChoice | ''>('now')
  const endChoice = ref<EndChoice | ''>('never')
  const offeredDraft = ref<StoredDraft | null>(null)
  const armedTemplate = ref('')
  const saving = ref(false)

  function fill(values: AnnounceForm, start: StartChoice | '', end: EndChoice | '') {
    Object.assign(form, values)
    startChoice.value = start
    endChoice.value = end
    armedTemplate.value = ''
  }

  function openNew() {
    editingId.value = null
    fill(blankForm(), 'now', 'never')
    offeredDraft.value = loadDraft(localStorage)
    open.value = true
  }

  function openCopy(item: AdminAnnouncement) {
    editingId.value = null
    fill(copyForm(item), 'now', 'never')
    offeredDraft.value = null
    open.value = true
  }

  function openEdit(item: AdminAnnouncement) {
    editingId.value = item.id
    const values = formOf(item)
    fill(values, values.startsAt ? '' : 'now', values.endsAt ? '' : 'never')
    offeredDraft.value = null
    open.value = true
  }

  function restoreDraft() {
    if (!offeredDraft.value) return
    fill(offeredDraft.value.form, offeredDraft.value.form.startsAt ? '' : 'now', offeredDraft.value.form.endsAt ? '' : 'never')
    offeredDraft.value = null
    adminToast('已恢复草稿', 'success')
  }

  function discardDraft() {
    clearDraft(localStorage)
    offeredDraft.value = null
  }

  // Only a new announcement keeps a draft; the offered one stays stored until restored or discarded.
  watch(form, () => {
    if (open.value && editingId.value === null && !offeredDraft.value) storeDraft(localStorage, form, Date.now())
  })

  function chooseStart(choice: StartChoice) {
    form.startsAt = startFor(choice, Date.now())
    startChoice.value = choice
  }

  function chooseEnd(choice: EndChoice) {
    form.endsAt = endFor(choice, Date.now())
    endChoice.value = choice
  }

  function typeStart(value: string) {
    form.startsAt = value
    startChoice.value = ''
  }

  function typeEnd(value: string) {
    form.endsAt = value
    endChoice.value = ''
  }

  function typeBody(value: string) {
    form.body = value
    armedTemplate.value = ''
  }

  /** A template replaces a body only on a second click in a row. */
  function useTemplate(label: string) {
    const template = ANNOUNCE_TEMPLATES.find((entry) => entry.label === label)
    if (!template) return
    if (form.body.trim() && armedTemplate.value !== label) {
      armedTemplate.value = label
      adminToast('再点一次覆盖现有正文')
      return
    }
    form.body = template.body
    form.type = template.type
    armedTemplate.value = ''
  }

  async function save() {
    const refusal = saveRefusal(form)
    if (refusal) {
      adminToast(refusal, 'error')
      return
    }
    const record = announceRecord(form)
    saving.value = true
    try {
      if (editingId.value !== null) {
        await admin.updateAnnouncement(editingId.value, record)
        adminToast('已保存', 'success')
      } else {
        await admin.createAnnouncement(record)
        adminToast(createdText(form, Date.now()), 'success')
      }
      open.value = false
      if (editingId.value === null) clearDraft(localStorage)
      onSaved()
    } catch (error) {
      adminToast(errorText(error, '保存失败'), 'error')
    } finally {
      saving.value = false
    }
  }

  return {
    open,
    editingId,
    form,
    startChoice,
    endChoice,
    offeredDraft,
    armedTemplate,
    saving,
    openNew,
    openCopy,
    openEdit,
    restoreDraft,
    discardDraft,
    chooseStart,
    chooseEnd,
    typeStart,
    typeEnd,
    typeBody,
    useTemplate,
    save,
  }
}

export type AnnounceEditor = ReturnType<typeof useAnnounceEditor>
