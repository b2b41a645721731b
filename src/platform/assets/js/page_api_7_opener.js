// Opens addresses and folders with the system's handlers, and hands the system the links
// a desktop window cannot follow itself: a new-window link, or any link clicked with Ctrl
// or Shift held.
(() => {
  const shell = window.__SHELL__;
  if (!shell) return;
  const invoke = shell.core.invoke;
  const openUrl = (url) => invoke('opener.open_url', { url });
  shell.opener = {
    openUrl,
    revealItemInDir: (path) => invoke('opener.reveal_item', { path }),
  };

  const SYSTEM_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

  const linkOf = (event) => event.composedPath().find((node) => node instanceof HTMLAnchorElement && node.href);

  // Listening on the window in the bubble phase lets the page's own handlers go first;
  // a click one of them took (preventDefault) is left alone.
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.altKey || event.metaKey) return;
    const link = linkOf(event);
    if (!link) return;
    const newWindow = link.target.toLowerCase() === '_blank';
    if (!newWindow && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!SYSTEM_SCHEMES.has(url.protocol)) return;
    event.preventDefault();
    openUrl(url.href).catch((error) => console.warn('[opener]', error));
  });
})();
