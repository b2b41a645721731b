// The weekly block's public room: a custom room named after the block. Its era is the custom
// type the room accepts: white space collapsed, at most six characters counted as the service
// counts them, never empty.
import type { CreateRoomBody } from '../team/room_types'

const ROOM_NAME_MAX = 8
const CUSTOM_ERA_MAX = 6
const FALLBACK = '攻坚'

const clean = (text: string) => text.trim().replace(/\s+/g, ' ')
const cut = (text: string, max: number) => [...text].slice(0, max).join('').trim()

export function weeklyRoomBody(blockName: string): CreateRoomBody {
  const name = clean(blockName)
  return {
    name: cut(name, ROOM_NAME_MAX) || FALLBACK,
    kind: 'custom',
    era: cut(name, CUSTOM_ERA_MAX) || FALLBACK,
    isPublic: true,
    lockJoin: false,
  }
}
