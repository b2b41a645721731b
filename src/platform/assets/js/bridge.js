// Runs in an isolated script world that pages cannot reach. It carries calls from the
// page-facing API to the native handler, stamped with this frame's origin and this
// document's id, and carries answers and events back. Everything crossing between the
// worlds is text, except the ArrayBuffer of a raw-bytes answer.
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shell;
  if (!handler) return;
  const isTop = window.top === window;
  // Drawn afresh by every document, so the shell can tell this document's calls and
  // listeners from those of the one before or after it in the same window.
  const documentId = Array.from(crypto.getRandomValues(new Uint8Array(16)), (byte) =>
    byte.toString(16).padStart(2, '0'),
  ).join('');

  // The window's shown document tells the shell its id before it makes any call, and again
  // when it comes back from the back-forward cache.
  const announce = () => {
    if (isTop) handler.postMessage(JSON.stringify({ start: true, doc: documentId, top: true })).catch(() => {});
  };
  announce();
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && event.isTrusted) announce();
  });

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
                           url: location.href, origin: location.origin, top: isTop, doc: documentId }),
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

  // Called by the shell with the listening document, the event name and its JSON payload
  // as text; an event meant for another document of this window is dropped.
  window.__cvDeliverEvent = (doc, name, payload) => {
    if (doc !== documentId) return;
    document.dispatchEvent(new CustomEvent('cv-shell-event', { detail: JSON.stringify({ name, payload }) }));
  };
})();
