// Runs in an isolated script world that pages cannot reach. It carries calls from the
// page-facing API to the native handler, stamped with this frame's address and this
// document's id, and carries answers and events back. Everything crossing between the
// worlds is text, except the ArrayBuffer of a raw-bytes answer. A call's arguments and its
// answer are written as JSON once and read once, on either side of the shell: this bridge
// only passes the text on, since every extra pass is garbage that a later call pays for.
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shell;
  if (!handler) return;
  const isTop = window.top === window;
  // Drawn afresh by every document, so the shell can tell this document's calls and
  // listeners from those of the one before or after it in the same window.
  const documentId = Array.from(crypto.getRandomValues(new Uint8Array(16)), (byte) =>
    byte.toString(16).padStart(2, '0'),
  ).join('');
  // Every message starts "<address>\n<top>\n<document>"; a call adds "\n<call JSON>" (the
  // shell's reader says why the page cannot forge these).
  const stamps = (isTop ? '\n1\n' : '\n0\n') + documentId + '\n';

  // The window's shown document tells the shell its id before it makes any call, and again
  // when it comes back from the back-forward cache.
  const announce = () => {
    if (isTop) handler.postMessage(location.href + stamps.slice(0, -1)).catch(() => {});
  };
  announce();
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && event.isTrusted) announce();
  });

  // An answer crosses back as "<call id> <answer JSON>"; raw bytes and errors, which are
  // rare, as { id, bytes } or { id, error }.
  const answer = (detail) => document.dispatchEvent(new CustomEvent('cv-shell-answer', { detail }));

  // A call arrives as "<call id> <call JSON>".
  document.addEventListener('cv-shell-call', (event) => {
    const text = String(event.detail);
    const cut = text.indexOf(' ');
    if (cut < 1) return;
    const id = text.slice(0, cut);
    handler
      .postMessage(location.href + stamps + text.slice(cut + 1))
      .then((reply) => {
        // No JSON text starts with "app:": such a reply is the address of raw bytes.
        if (!reply.startsWith('app:')) return answer(id + ' ' + reply);
        return fetch(reply, { cache: 'no-store' })
          .then((response) => response.arrayBuffer())
          .then((bytes) => answer({ id, bytes }));
      })
      .catch((error) => answer({ id, error: String(error && error.message !== undefined ? error.message : error) }));
  });

  // Called by the shell with the listening document, the event name, its JSON payload as
  // text and the label of the window whose page sent it (empty for the shell's own events);
  // an event meant for another document of this window is dropped.
  window.__cvDeliverEvent = (doc, name, payload, source) => {
    if (doc !== documentId) return;
    const detail = source ? { name, payload, source } : { name, payload };
    document.dispatchEvent(new CustomEvent('cv-shell-event', { detail: JSON.stringify(detail) }));
  };
})();
