// The void trader's lists: the categories in their order, and how many items of a
// prediction group show before the toggle.

export const BARO_CATEGORIES = ['全部', '遗物', 'MOD', '武器', '外观', '装饰', '其他'] as const
export const GROUP_PREVIEW = 9
const TRAVEL_MS = 1_209_600_000

export interface BaroItem {
  名称?: string
  类?: string
  类型?: string
  杜卡德?: number
  白金?: number
  预测命中?: string
  概率?: number
  次数?: number
  上次?: string
  缺席天数?: number
  间隔天?: number
}

export const categoryOf = (item: BaroItem): string =>
  BARO_CATEGORIES.includes(item.类 as (typeof BARO_CATEGORIES)[number]) && item.类 !== '全部' ? item.类! : '其他'

/** The chips over a list: every category with its count, empty ones left out except "全部". */
export function categoryChips(items: BaroItem[]): { key: string; count: number }[] {
  return BARO_CATEGORIES.map((key) => ({
    key,
    count: key === '全部' ? items.length : items.filter((item) => categoryOf(item) === key).length,
  })).filter((chip) => chip.key === '全部' || chip.count > 0)
}

export const inCategory = (items: BaroItem[], category: string) =>
  category === '全部' ? items : items.filter((item) => categoryOf(item) === category)

/** The items a group shows: the first nine unless opened. */
export const groupShown = (items: BaroItem[], open: boolean) => (open ? items : items.slice(0, GROUP_PREVIEW))

export function travelPercent(left: number): number {
  return Math.min(100, Math.max(0, Math.round((1 - left / TRAVEL_MS) * 100)))
}

export const probabilityClass = (p: number) => (p >= 30 ? 'hot' : p >= 15 ? 'mid' : 'low')
