// The inventory feature's codes, as service/inventory/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const INVENTORY_ERRORS = {
  nameRequired: 'INVENTORY_NAME_REQUIRED',
  nameTooLong: 'INVENTORY_NAME_TOO_LONG',
  unknownItem: 'INVENTORY_UNKNOWN_ITEM',
  badQuantity: 'INVENTORY_BAD_QUANTITY',
  badDelta: 'INVENTORY_BAD_DELTA',
  quantityLimit: 'INVENTORY_QUANTITY_LIMIT',
  batchSize: 'INVENTORY_BATCH_SIZE',
} as const
