// The settings store: JSON files kept by the shell.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  const store = (path) => {
    const call = (command, args = {}) => invoke(`store.${command}`, Object.assign({ path }, args));
    return {
      // The shell answers [value, exists], so a stored null differs from a missing key.
      get: async (key) => {
        const [value, exists] = await call('get', { key });
        return exists ? value : undefined;
      },
      set: (key, value) => call('set', { key, value }),
      has: (key) => call('has', { key }),
      delete: (key) => call('delete', { key }),
      clear: () => call('clear'),
      reset: () => call('reset'),
      keys: () => call('keys'),
      values: () => call('values'),
      entries: () => call('entries'),
      length: () => call('length'),
      reload: () => call('reload'),
      save: () => call('save'),
    };
  };
  shell.store = { load: async (path) => (await invoke('store.load', { path }), store(path)) };
})();
