// The service address a user types into the connection bar.

/** The address without trailing slashes, or undefined when it is no http(s) address. */
export function typedServerAddress(text: string): string | undefined {
  const address = text.trim().replace(/\/+$/, '')
  return /^https?:\/\//i.test(address) ? address : undefined
}
