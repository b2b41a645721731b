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

  // A body that came whole with the head needs no further calls; an abort before it is read
  // still fails it, as it fails a body still streaming.
  const wholeBody = (bytes, signal) =>
    new ReadableStream(
      {
        pull(controller) {
          if (signal?.aborted) throw signal.reason;
          if (bytes.byteLength > 0) controller.enqueue(bytes);
          controller.close();
        },
      },
      { highWaterMark: 0 },
    );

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
    const head = await invoke('http.send', { rid, withBody: true });
    const forget = () => invoke('http.cancel_body', { rid }).catch(() => {});
    let stream = null;
    if (head.body !== undefined) {
      if (!NULL_BODY.has(head.status)) stream = wholeBody(bytesOf(head.body), init.signal);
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
