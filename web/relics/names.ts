// Name normalisation, keys and market slugs.
import { PART_SUFFIX_SLUGS } from './vocab'

export function normalizeName(x: unknown): string {
  return String(x ?? '')
    .trim()
    .replace(/\s+/g, ' ')
}

export function compactKey(x: unknown): string {
  return normalizeName(x)
    .toLowerCase()
    .replace(/[\s\-_/]/g, '')
}

export function nameKey(x: unknown): string {
  return String(x ?? '')
    .trim()
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]/gu, '')
}

// Suffix patterns of part names, tried in this order, each only after white space at the end.
const SUFFIX_PATTERNS = [
  /\s+(?:neuroptics|chassis|systems)\s+blueprint$/i,
  /\s+(?:lower|upper)\s+limb$/i,
  /\s+(?:carapace|cerebrum|harness|wings|blueprint|barrel|receiver|stock|handle|blade|grip|link|ornament|guard|pommel|disc|hilt|pouch|string|limb|head|plate|boots|gauntlet)$/i,
  /\s+(?:头部神经光元|神经光元|下弓臂|上弓臂|弓身|弓弦|机体|系统|蓝图|枪管|枪机|枪托|握柄|刀刃|连接器|接收器|装饰|护手|圆盘|剑柄|袋|头部|护甲|靴子|护腕)$/,
]

export function setBaseName(name: unknown): string {
  let text = normalizeName(name).replace(/\s*(?:一套|套装|set)$/i, '')
  for (;;) {
    const before = text
    for (const pattern of SUFFIX_PATTERNS) {
      const next = text.replace(pattern, '')
      if (next !== text) {
        text = next.trim()
        break
      }
    }
    if (text === before || !text) return text
  }
}

const ASCII_NAME = /^[A-Za-z0-9][A-Za-z0-9 _&'"-]*$/

export function asciiSlug(name: string): string {
  return name
    .toLowerCase()
    .replaceAll('&', ' and ')
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/^_/, '')
    .replace(/_$/, '')
}

/**
 * The market slug a name stands for. A Chinese part name outside the catalogue borrows the
 * slug of its rest only when the rest is an ASCII name with a slug of its own: otherwise
 * unrelated parts would share a bare ending ("_barrel", "prime_barrel") and so one price.
 */
export function slugFromName(name: string, catalogSlugByKey: ReadonlyMap<string, string>): string {
  if (ASCII_NAME.test(name)) return asciiSlug(name)
  const known = catalogSlugByKey.get(nameKey(name))
  if (known) return known
  const row = PART_SUFFIX_SLUGS.find(([suffix]) => name.endsWith(suffix))
  if (!row) return ''
  const rest = name.slice(0, -row[0].length).trim()
  return ASCII_NAME.test(rest) && asciiSlug(rest) ? `${asciiSlug(rest)}_${row[1]}` : ''
}

export function setSlugOf(name: string): string {
  if (!ASCII_NAME.test(name)) return ''
  const slug = asciiSlug(name)
  return slug ? `${slug}_set` : ''
}

const LEADING_QUANTITY = /^\d+\s*x\s+/i

export function withoutQuantity(name: string): string {
  return name.replace(LEADING_QUANTITY, '')
}
