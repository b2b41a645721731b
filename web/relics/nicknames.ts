// Players' nicknames and the English words they stand for; the service's alias table, when
// it has rows, replaces this one.
export const NICKNAME_ALIASES: [string, string][] = [
  ['福马', 'forma'], ['福马蓝图', 'forma blueprint'], ['forma蓝图', 'forma blueprint'], ['银土豆', 'orokin catalyst'],
  ['金土豆', 'orokin reactor'], ['土豆', 'orokin'], ['电池', 'orokin cell'], ['赤毒', 'kuva'],
  ['裂罅碎块', 'riven sliver'], ['银碎块', 'riven sliver'], ['特殊功能槽', 'exilus'], ['塑像', 'ayatan'],
  ['阿耶檀识', 'ayatan'], ['传奇核心', 'legendary core'], ['内融核心', 'endo'], ['融合单元', 'endo'],
  ['虚空印痕', 'void trace'], ['印痕', 'void trace'], ['电妹', 'gyre'], ['骨甲', 'xaku'],
  ['猴哥', 'wukong'], ['猴子', 'wukong'], ['咖喱', 'excalibur'], ['圣剑', 'excalibur'],
  ['牛甲', 'rhino'], ['犀牛', 'rhino'], ['奶翅', 'titania'], ['蝶妹', 'titania'],
  ['女汉子', 'valkyr'], ['瓦喵', 'valkyr'], ['毒妈', 'saryn'], ['玻璃甲', 'gara'],
  ['小明', 'limbo'], ['哪吒', 'nezha'], ['水男', 'hydroid'], ['龙王', 'chroma'],
  ['沙甲', 'inaros'], ['猫甲', 'khora'], ['血妈', 'garuda'], ['花妈', 'wisp'],
  ['鬼甲', 'sevagoth'], ['夜巡', 'ivara'],
]

/** The distinct targets of the nicknames that equal, start with or sit inside q (lower case). */
export function aliasTargets(aliases: readonly [string, string][], q: string): string[] {
  return [...new Set(aliases.filter(([nick]) => nick === q || nick.startsWith(q) || q.includes(nick)).map(([, target]) => target))]
}
