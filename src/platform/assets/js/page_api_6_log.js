// Writes records to the shell's log file.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const write = (level) => (message) =>
    shell.core.invoke('log.write', { level, message: String(message), target: `webview:${location.pathname}` });
  shell.log = {
    trace: write('trace'),
    debug: write('debug'),
    info: write('info'),
    warn: write('warn'),
    error: write('error'),
  };
})();
