// The page-facing API object: command calls and shell events. The window's label and the
// service origin come from the preamble the shell writes before this script.
(() => {
  const init = window.__SHELL_INIT__;
  delete window.__SHELL_INIT__;
  if (!init || window.top !== window) return;

  let nextId = 1;
  const pending = new Map();
  // "<call id> <answer JSON>", or { id, bytes } and { id, error } (see the bridge).
  document.addEventListener('cv-shell-answer', (event) => {
    const detail = event.detail;
    const text = typeof detail === 'string';
    const cut = text ? detail.indexOf(' ') : -1;
    const id = text ? detail.slice(0, cut) : detail && detail.id;
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    if (text) call.resolve(JSON.parse(detail.slice(cut + 1)));
    else if (detail.bytes !== undefined) call.resolve(detail.bytes);
    else call.reject(detail.error);
  });

  const invoke = (cmd, args = {}) =>
    new Promise((resolve, reject) => {
      const id = String(nextId++);
      pending.set(id, { resolve, reject });
      const raw = args instanceof ArrayBuffer || ArrayBuffer.isView(args);
      const call = JSON.stringify({ cmd: String(cmd), args: raw ? null : args, raw });
      document.dispatchEvent(new CustomEvent('cv-shell-call', { detail: id + ' ' + call }));
    });

  const handlers = new Map();
  document.addEventListener('cv-shell-event', (event) => {
    const { name, payload, source } = JSON.parse(event.detail);
    for (const [, entry] of handlers) {
      if (entry.name === name) {
        try {
          // `source`, the sending window's label, only for events a page emitted.
          const delivered = { event: name, payload: JSON.parse(payload) };
          if (source !== undefined) delivered.source = source;
          entry.handler(delivered);
        } catch (error) {
          console.error(error);
        }
      }
    }
  });

  const event = {
    async listen(name, handler) {
      const id = await invoke('event.listen', { event: name });
      handlers.set(id, { name, handler });
      return () => event.unlisten(name, id);
    },
    async once(name, handler) {
      const stop = await event.listen(name, (e) => {
        stop();
        handler(e);
      });
      return stop;
    },
    async unlisten(name, id) {
      if (!handlers.delete(id)) return;
      await invoke('event.unlisten', { event: name, id });
    },
    emit: (name, payload) => invoke('event.emit', { event: name, payload: payload === undefined ? null : payload }),
    emitTo: (target, name, payload) =>
      invoke('event.emit_to', { target, event: name, payload: payload === undefined ? null : payload }),
  };

  const call = (module) => (command, args) => invoke(`${module}.${command}`, args);
  const win = call('window');
  const app = call('app');
  const path = call('path');

  window.__SHELL__ = {
    label: init.label,
    serviceOrigin: init.serviceOrigin,
    core: { invoke },
    event,
    window: {
      label: init.label,
      show: () => win('show'),
      hide: () => win('hide'),
      close: () => win('close'),
      minimize: () => win('minimize'),
      unminimize: () => win('unminimize'),
      toggleMaximize: () => win('toggle_maximize'),
      startDragging: () => win('start_dragging'),
      setFocus: () => win('set_focus'),
      isVisible: () => win('is_visible'),
      isMaximized: () => win('is_maximized'),
      isAlwaysOnTop: () => win('is_always_on_top'),
      setAlwaysOnTop: (value) => win('set_always_on_top', { value }),
      title: () => win('title'),
    },
    app: {
      getName: () => app('name'),
      getVersion: () => app('version'),
      getIdentifier: () => app('identifier'),
    },
    path: {
      appLogDir: () => path('resolve_directory', { directory: 'app_log' }),
      appConfigDir: () => path('resolve_directory', { directory: 'app_config' }),
      join: (...paths) => path('join', { paths }),
    },
  };
})();
