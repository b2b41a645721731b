// The deep link the program was started with, and links that arrive later.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  shell.deepLink = {
    getCurrent: () => invoke('deep_link.get_current'),
    onOpenUrl: (handler) => shell.event.listen('deep-link://new-url', (e) => handler(e.payload)),
  };
})();
