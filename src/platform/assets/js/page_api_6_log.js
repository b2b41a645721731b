// Writes records to the shell's log file, under this page's own target (the shell sets it).
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const write = (level) => (message) =>
    shell.core.invoke('log.write', { level, message: String(message) });
  shell.log = {
    trace: write('trace'),
    debug: write('debug'),
    info: write('info'),
    warn: write('warn'),
    error: write('error'),
  };
})();
