/// <reference types="vite/client" />
declare const __BUILD_ID__: string
declare const __SITE_URL__: string
declare module '*.vue' {
  import type { DefineComponent } from 'vue'
  const component: DefineComponent<object, object, unknown>
  export default component
}
// The riven weapon list, written while the pages are built from the pinned game data.
declare module 'virtual:riven-weapons' {
  const weapons: readonly import('./riven/riven_weapons').RivenWeapon[]
  export default weapons
}
