// Opens addresses and folders with the system's handlers.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  shell.opener = {
    openUrl: (url) => invoke('opener.open_url', { url }),
    revealItemInDir: (path) => invoke('opener.reveal_item', { path }),
  };
})();
