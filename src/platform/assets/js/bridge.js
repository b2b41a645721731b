// Runs in an isolated script world that pages cannot reach. It carries calls from the
// page-facing API to the native handler, stamped with this frame's origin, and carries
// answers and events back. Everything crossing between the worlds is text, except the
// ArrayBuffer of a raw-bytes answer.
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shell;
  if (!handler) return;
  const isTop = window.top === window;

  const answer = (id, detail) =>
    document.dispatchEvent(new CustomEvent('cv-shell-answer', { detail: Object.assign({ id }, detail) }));

  document.addEventListener('cv-shell-call', async (event) => {
    let request;
    try {
      request = JSON.parse(String(event.detail));
    } catch {
      return;
    }
    const id = request.id;
    try {
      const reply = JSON.parse(
        await handler.postMessage(
          JSON.stringify({ cmd: request.cmd, args: request.args, raw: request.raw === true,
                           url: location.href, origin: location.origin, top: isTop }),
        ),
      );
      if (reply.bytes !== undefined) {
        const response = await fetch(reply.bytes, { cache: 'no-store' });
        answer(id, { ok: true, bytes: await response.arrayBuffer() });
      } else {
        answer(id, { ok: true, json: JSON.stringify(reply.value === undefined ? null : reply.value) });
      }
    } catch (error) {
      answer(id, { ok: false, error: String(error && error.message !== undefined ? error.message : error) });
    }
  });

  // Called by the shell with the event name and its JSON payload as text.
  window.__cvDeliverEvent = (name, payload) =>
    document.dispatchEvent(new CustomEvent('cv-shell-event', { detail: JSON.stringify({ name, payload }) }));
})();
