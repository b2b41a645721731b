// Splitting a text around every case-insensitive occurrence of a query, for highlighting.
// Plain index search over the text: the query is never read as a pattern or as markup.

export interface TextSegment {
  text: string
  match: boolean
}

export function matchSegments(text: string, query: string): TextSegment[] {
  const needle = query.trim()
  if (!needle || !text) return text ? [{ text, match: false }] : []
  // Lower-casing may change a text's length (a dotted capital I); then only exact case matches.
  const lowered = text.toLowerCase()
  const sameLength = lowered.length === text.length
  const haystack = sameLength ? lowered : text
  const wanted = sameLength ? needle.toLowerCase() : needle
  const segments: TextSegment[] = []
  let from = 0
  for (let at = haystack.indexOf(wanted); at !== -1 && wanted; at = haystack.indexOf(wanted, from)) {
    if (at > from) segments.push({ text: text.slice(from, at), match: false })
    segments.push({ text: text.slice(at, at + wanted.length), match: true })
    from = at + wanted.length
  }
  if (from < text.length) segments.push({ text: text.slice(from), match: false })
  return segments
}
