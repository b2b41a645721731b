// Clipboard access; only reading text is granted to pages.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  shell.clipboardManager = {
    readText: () => invoke('clipboard.read_text'),
    writeText: (text) => invoke('clipboard.write_text', { text }),
  };
})();
