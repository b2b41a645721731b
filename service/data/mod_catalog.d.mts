// The typed face of mod_catalog.mjs for the web build's configuration.
export function loadModCatalog(): unknown[]
