// Archon shards: their colours, the five effects each may carry, and their pictures.

export const ARCHON_SHARDS = [
  {
    key: 'crimson',
    label: '绯红',
    color: '#d0453e',
    effects: ['+10% 技能强度', '+15% 技能持续', '+15% 技能范围', '+10% 技能效率', '近战暴击伤害 +25%'],
  },
  {
    key: 'azure',
    label: '蔚蓝',
    color: '#3e78d0',
    effects: ['+150 生命值', '+150 护盾上限', '+75 能量上限', '+75 护甲', '+5 生命回复/秒'],
  },
  {
    key: 'amber',
    label: '琥珀',
    color: '#d09a3e',
    effects: ['+15% 施放速度', '+37.5% 能量球效率', '+25% 生命球效果', '出生自带 30% 能量', '+15% 跑酷速度'],
  },
  {
    key: 'emerald',
    label: '翠玉',
    color: '#3ed09a',
    effects: ['+1 腐蚀层数上限', '+10% 毒素伤害', '腐蚀剥甲 +15%', '中毒敌人承伤 +15%', '生命值回复 +6/秒'],
  },
  {
    key: 'violet',
    label: '紫晶',
    color: '#8e5ad0',
    effects: ['+30% 电击伤害', '电击触发额外 +30%', '+10% 能力伤害对受异常影响敌人', '拾取生命球 +50 能量', '近战暴击 +25%'],
  },
  {
    key: 'topaz',
    label: '黄晶',
    color: '#e8d44d',
    effects: ['爆炸击杀回复护盾', '+50% 爆炸伤害', '+15% 护盾恢复速度', '范围击杀 +25% 经验', '辐射异常扩散 +1'],
  },
] as const

export type ShardKey = (typeof ARCHON_SHARDS)[number]['key']

export function findShard(key: string) {
  return ARCHON_SHARDS.find((shard) => shard.key === key)
}

/** The picture's file name: the key, with "_tau" for the tau-forged variant. */
export function shardPicture(key: string, tau: boolean): string {
  return `${key}${tau ? '_tau' : ''}.png`
}
