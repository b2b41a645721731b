// Window geometry: saved and restored by the shell itself, exposed for completeness.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  shell.windowState = {
    saveWindowState: () => invoke('window_state.save'),
    restoreState: (label) => invoke('window_state.restore', { label }),
    filename: () => invoke('window_state.file_name'),
  };
})();
