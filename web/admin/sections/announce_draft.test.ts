import { beforeEach, describe, expect, it } from 'vitest'
import { blankForm } from './announce_rules'
import { clearDraft, DRAFT_KEY, loadDraft, readDraft, storeDraft } from './announce_draft'

const form = { ...blankForm(), title: '维护', body: '今晚' }

describe('reading the stored draft', () => {
  it.each([
    ['nothing stored', null, null],
    ['unparsable text', '{"title":', null],
    ['a number', '42', null],
    ['null', 'null', null],
    ['a blank title and body', JSON.stringify({ ...blankForm(), title: ' ', savedAt: 1 }), null],
    ['a body only', JSON.stringify({ body: '正文', savedAt: 5 }), { form: { ...blankForm(), body: '正文' }, savedAt: 5 }],
    [
      'fields of the wrong type',
      JSON.stringify({ title: 't', pinned: 'yes', savedAt: 'x' }),
      { form: { ...blankForm(), title: 't' }, savedAt: 0 },
    ],
  ])('%s', (_case, stored, draft) => {
    expect(readDraft(stored)).toEqual(draft)
  })
})

describe('storing the draft', () => {
  beforeEach(() => localStorage.clear())

  it('keeps the form with its time and reads it back', () => {
    storeDraft(localStorage, form, 1234)
    expect(loadDraft(localStorage)).toEqual({ form, savedAt: 1234 })
  })

  it('removes the draft once title and body are blank again', () => {
    storeDraft(localStorage, form, 1)
    storeDraft(localStorage, { ...form, title: '', body: '  ' }, 2)
    expect(localStorage.getItem(DRAFT_KEY)).toBeNull()
  })

  it('counts a cleared draft as none', () => {
    storeDraft(localStorage, form, 1)
    clearDraft(localStorage)
    expect(loadDraft(localStorage)).toBeNull()
  })

  it('ignores a storage that refuses', () => {
    const refusing = {
      getItem: () => {
        throw new Error('denied')
      },
      setItem: () => {
        throw new Error('full')
      },
      removeItem: () => undefined,
    }
    expect(() => storeDraft(refusing, form, 1)).not.toThrow()
    expect(loadDraft(refusing)).toBeNull()
  })
})
