// The roles that hold every permission; other staff roles hold the permissions the service lists.
export const ADMIN_ROLES: readonly string[] = ['admin', 'owner']
