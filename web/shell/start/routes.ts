// The route table of the main page, in declaration order. Every page module loads on first
// visit. Pages whose features are still to come render a placeholder saying what they will hold.
import type { RouteRecordRaw } from 'vue-router'

declare module 'vue-router' {
  interface RouteMeta {
    /** Reachable without signing in. */
    public?: boolean
    /** Only for administrators. */
    admin?: boolean
  }
}

const planned = () => import('../pages/PlannedPage.vue')

function plannedPage(path: string, name: string, title: string, coming: string, meta: RouteRecordRaw['meta'] = {}): RouteRecordRaw {
  return { path, name, component: planned, props: { title, coming }, meta }
}

const open = { public: true }

export const routes: RouteRecordRaw[] = [
  { path: '/', name: 'home', component: () => import('../pages/HomePage.vue'), meta: open },
  { path: '/login', name: 'login', component: () => import('../../account/LoginPage.vue'), meta: open },
  { path: '/lookup', name: 'lookup', component: () => import('../../relics/LookupPage.vue'), meta: open },
  { path: '/part/:name', name: 'part', component: () => import('../../relics/PartPage.vue'), meta: open },
  { path: '/inventory', name: 'inventory', component: () => import('../../inventory/InventoryPage.vue') },
  { path: '/team', name: 'team', component: () => import('../../team/TeamLobby.vue') },
  { path: '/team/:code', name: 'team-room', component: () => import('../../team/TeamRoom.vue') },
  { path: '/prices', name: 'prices', component: () => import('../../relics/PricesPage.vue'), meta: open },
  plannedPage('/riven', 'riven', '紫卡分析', '识别紫卡截图，评估等级与价格区间。', open),
  plannedPage('/trade', 'trade', '集市', '玩家之间的物品与紫卡交易。', open),
  plannedPage('/user/:ident', 'trader', '交易者资料', '交易者的信誉与在售物品。', open),
  plannedPage('/hub', 'hub', '指挥中心', '世界状态计时与裂缝信息。', open),
  { path: '/account', name: 'account', component: () => import('../../account/AccountPage.vue') },
  { path: '/friends', name: 'friends', component: () => import('../../social/FriendsPage.vue') },
  plannedPage('/subs', 'subs', '订阅中心', '选择希望收到提醒的世界事件。'),
  { path: '/record', name: 'record', component: () => import('../../team/record/RecordPage.vue') },
  plannedPage('/builds', 'builds', '军械配置', '你的配置列表。'),
  plannedPage('/builds/new', 'build-new', '新建配置', '配置编辑器。'),
  plannedPage('/builds/:code/edit', 'build-edit', '编辑配置', '配置编辑器。'),
  plannedPage('/build/:code', 'build-detail', '配置详情', '配置的槽位、极性与属性。', open),
  { path: '/titles', name: 'titles', component: () => import('../../account/TitlesPage.vue') },
  plannedPage('/admin', 'admin', '后台管理', '管理员控制台。', { admin: true }),
  { path: '/:pathMatch(.*)*', name: 'not-found', component: () => import('../pages/NotFound.vue'), meta: open },
]
