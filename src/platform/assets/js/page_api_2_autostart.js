// Start with the system session.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  shell.autostart = {
    enable: () => invoke('autostart.enable'),
    disable: () => invoke('autostart.disable'),
    isEnabled: () => invoke('autostart.is_enabled'),
  };
})();
