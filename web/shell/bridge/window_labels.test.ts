import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { describe, expect, it } from 'vitest'
import { WINDOW_LABELS } from './window_labels'

// The labels the shell gives its windows, as its own header spells them.
function nativeWindowLabels(): Record<string, string> {
  const header = readFileSync(resolve(import.meta.dirname, '../../../config/window_labels.hpp'), 'utf8')
  return Object.fromEntries([...header.matchAll(/std::string_view (\w+) = "([^"]+)"/g)].map((match) => [match[1], match[2]]))
}

describe('window labels', () => {
  it('names the same windows as the shell, under the same keys', () => {
    expect(WINDOW_LABELS).toEqual(nativeWindowLabels())
  })
})
