// Forwards every connection made to one socket to another, so that a loopback port inside a
// private network namespace can be reached from outside through a Unix socket in the file
// system. Usage: node socket_relay.mjs LISTEN TARGET, each a TCP port on 127.0.0.1 ("0" picks
// a free one) or a Unix socket path; prints "listening <port or path>" once ready.
import { connect, createServer } from 'node:net'

const [listen, target] = process.argv.slice(2)
const isPort = (text) => /^\d+$/.test(text)

const server = createServer((client) => {
  const upstream = isPort(target) ? connect(Number(target), '127.0.0.1') : connect(target)
  const end = () => {
    client.destroy()
    upstream.destroy()
  }
  client.on('error', end).on('close', end)
  upstream.on('error', end).on('close', end)
  client.pipe(upstream).pipe(client)
})
const ready = () => {
  const address = server.address()
  console.log(`listening ${typeof address === 'string' ? address : address.port}`)
}
if (isPort(listen)) server.listen(Number(listen), '127.0.0.1', ready)
else server.listen(listen, ready)
process.on('SIGTERM', () => process.exit(0))
