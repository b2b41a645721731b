/** The message a thrown value carries, or the page's fixed text when it carries none. */
export function errorMessage(error: unknown, fallback: string): string {
  const message: unknown = typeof error === 'object' && error !== null ? Reflect.get(error, 'message') : undefined
  return typeof message === 'string' && message !== '' ? message : fallback
}
