/** Record ids, compared as text. */
export type RecordId = string | number
