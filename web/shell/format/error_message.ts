/** The message a thrown value carries (the shell rejects with bare text), or the page's fixed text when it carries none. */
export function errorMessage(error: unknown, fallback: string): string {
  const message: unknown = typeof error === 'object' && error !== null ? Reflect.get(error, 'message') : error
  return typeof message === 'string' && message !== '' ? message : fallback
}
