// The route table of the main page, in declaration order. Every page module loads on first
// visit.
import type { RouteRecordRaw } from 'vue-router'

declare module 'vue-router' {
  interface RouteMeta {
    /** Reachable without signing in. */
    public?: boolean
    /** Only for staff: administrators, or users whose role gives any permission of the console. */
    admin?: boolean
  }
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
  { path: '/riven', name: 'riven', component: () => import('../../riven/RivenPage.vue'), meta: open },
  { path: '/trade', name: 'trade', component: () => import('../../trade/TradePage.vue'), meta: open },
  { path: '/user/:ident', name: 'trader', component: () => import('../../trade/TraderProfile.vue'), meta: open },
  { path: '/hub', name: 'hub', component: () => import('../../world/HubShell.vue'), meta: open },
  { path: '/account', name: 'account', component: () => import('../../account/AccountPage.vue') },
  { path: '/friends', name: 'friends', component: () => import('../../social/FriendsPage.vue') },
  { path: '/subs', name: 'subs', component: () => import('../../world/SubsPage.vue') },
  { path: '/record', name: 'record', component: () => import('../../team/record/RecordPage.vue') },
  { path: '/builds', name: 'builds', component: () => import('../../builds/BuildsPage.vue') },
  { path: '/builds/new', name: 'build-new', component: () => import('../../builds/BuildEditor.vue') },
  { path: '/builds/:code/edit', name: 'build-edit', component: () => import('../../builds/BuildEditor.vue') },
  { path: '/build/:code', name: 'build-detail', component: () => import('../../builds/BuildDetail.vue'), meta: open },
  { path: '/titles', name: 'titles', component: () => import('../../account/TitlesPage.vue') },
  { path: '/admin', name: 'admin', component: () => import('../../admin/AdminPage.vue'), meta: { admin: true } },
  { path: '/:pathMatch(.*)*', name: 'not-found', component: () => import('../pages/NotFound.vue'), meta: open },
]
