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
    const rid = await invoke('http.fetch', {
      url: request.url,
      method: request.method,
      headers,
      body,
      connectTimeout: init.connectTimeout ?? null,
    });
    const abort = () => void invoke('http.cancel', { rid }).catch(() => {});
    if (init.signal) {
      if (init.signal.aborted) abort();
      init.signal.addEventListener('abort', abort);
    }
    const head = await invoke('http.send', { rid });
    const forget = () => invoke('http.cancel_body', { rid }).catch(() => {});
    let stream = null;
    if (NULL_BODY.has(head.status)) {
      forget();
    } else {
      const release = () => reading.delete(stream);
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
      unread.register(stream, rid);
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
