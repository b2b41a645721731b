// fetch() through the shell's HTTP client: the request is made natively (own cookie jar,
// no CORS) and the body streams back in chunks.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  const NULL_BODY = new Set([101, 103, 204, 205, 304]);
  // A body the page drops without reading would hold its connection open: its stream is
  // cancelled when collected. Engine-side readers (text(), json(), pipes) do not keep the
  // stream alive, so once a reader has asked for data the stream is held here until it ends.
  const unread = new FinalizationRegistry((rid) => void invoke('http.cancel_body', { rid }).catch(() => {}));
  const reading = new Set();

  const bytesOf = (base64) => {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  };

  // A body that came whole with the head needs no further calls. It is handed over as bytes:
  // a text body would gain a content type the answer may not have had. Under an abort signal
  // it still fails when the abort comes before it is read, as a body still streaming does.
  const utf8 = new TextEncoder();
  const wholeBody = (head, signal) => {
    const bytes = head.text !== undefined ? utf8.encode(head.text) : bytesOf(head.body);
    if (!signal) return bytes;
    return new ReadableStream(
      {
        pull(controller) {
          if (signal.aborted) throw signal.reason;
          if (bytes.byteLength > 0) controller.enqueue(bytes);
          controller.close();
        },
      },
      { highWaterMark: 0 },
    );
  };

  // Bodies cross to the shell as base64, so any bytes arrive unchanged.
  const base64Of = (bytes) =>
    new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result.slice(reader.result.indexOf(',') + 1));
      reader.onerror = () => reject(reader.error);
      reader.readAsDataURL(new Blob([bytes]));
    });

  async function fetchThroughShell(input, init = {}) {
    const request = new Request(input, init);
    const headers = [...request.headers.entries()];
    const body = init.body === undefined || init.body === null ? null : await base64Of(await request.arrayBuffer());
    const args = { url: request.url, method: request.method, headers, body, connectTimeout: init.connectTimeout ?? null };
    // Without a signal nothing can abort the request before its head, so one call sends it
    // and answers the head; with one, the request's number comes first for the abort to use.
    let head;
    if (init.signal) {
      const rid = await invoke('http.fetch', args);
      const abort = () => void invoke('http.cancel', { rid }).catch(() => {});
      if (init.signal.aborted) abort();
      init.signal.addEventListener('abort', abort);
      head = await invoke('http.send', { rid, withBody: true });
    } else {
      head = await invoke('http.fetch', { ...args, send: true });
    }
    // The head names the request only while its body is left to read.
    const rid = head.rid;
    const forget = () => invoke('http.cancel_body', { rid }).catch(() => {});
    let stream = null;
    if (rid === undefined) {
      if (!NULL_BODY.has(head.status)) stream = wholeBody(head, init.signal);
    } else if (NULL_BODY.has(head.status)) {
      forget();
    } else {
      // An ended body is forgotten by the shell already: nothing is left to cancel.
      const release = () => {
        reading.delete(stream);
        unread.unregister(stream);
      };
      stream = new ReadableStream(
        {
          async pull(controller) {
            reading.add(stream);
            try {
              const chunk = await invoke('http.read_body', { rid });
              if (chunk.byteLength > 0) return controller.enqueue(new Uint8Array(chunk));
              release();
              controller.close();
            } catch (error) {
              release();
              throw error;
            }
          },
          cancel() {
            release();
            return forget();
          },
        },
        // Nothing is read before a reader asks, so an unread body stays unread.
        { highWaterMark: 0 },
      );
      unread.register(stream, rid, stream);
    }
    const response = new Response(stream, {
      status: head.status,
      statusText: head.statusText,
      headers: head.headers,
    });
    Object.defineProperty(response, 'url', { value: head.url });
    return response;
  }

  shell.http = { fetch: fetchThroughShell };
})();
