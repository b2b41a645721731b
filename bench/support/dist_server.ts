// The built pages over loopback HTTP for the plain program: they use root-relative paths, so
// a file: URL would not do.
import { createReadStream, existsSync, statSync } from 'node:fs'
import { createServer } from 'node:http'
import { extname, join, normalize, sep } from 'node:path'
import { WEB_DIR } from '../../e2e/support/service'

const TYPES: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
}

export interface DistServer {
  origin: string
  stop(): Promise<void>
}

function fileFor(url: string): string | undefined {
  const path = normalize(decodeURIComponent(new URL(url, 'http://x').pathname))
  const file = join(WEB_DIR, path.endsWith(sep) ? `${path}index.html` : path)
  if (!file.startsWith(WEB_DIR + sep) || !existsSync(file) || !statSync(file).isFile()) return undefined
  return file
}

export async function serveDist(): Promise<DistServer> {
  const server = createServer((request, response) => {
    const file = fileFor(request.url ?? '/')
    if (!file) {
      response.writeHead(404).end()
      return
    }
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' })
    createReadStream(file).pipe(response)
  })
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done))
  const { port } = server.address() as { port: number }
  return {
    origin: `http://127.0.0.1:${port}`,
    stop: () => new Promise<void>((done) => server.close(() => done())),
  }
}
