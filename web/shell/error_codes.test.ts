import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { describe, expect, it } from 'vitest'
import { AUTH_ERRORS, MODERATION_ERRORS, SERVICE_ERRORS } from '../account/error_codes'
import { ADMIN_ERRORS } from '../admin/error_codes'
import { ADMIN_CONTENT_ERRORS } from '../admin/content_error_codes'
import { BUILD_ERRORS } from '../builds/error_codes'
import { TITLE_ERRORS } from '../account/title_error_codes'
import { INVENTORY_ERRORS } from '../inventory/error_codes'
import { RELIC_ERRORS } from '../relics/error_codes'
import { RIVEN_ERRORS } from '../riven/error_codes'
import { FEEDBACK_ERRORS, SOCIAL_ERRORS } from '../social/error_codes'
import { TEAM_ERRORS } from '../team/error_codes'
import { TRADE_ERRORS } from '../trade/error_codes'
import { WORLD_ERRORS } from '../world/error_codes'

// The codes a service header defines, as it spells them.
function serviceCodes(header: string): string[] {
  const text = readFileSync(resolve(import.meta.dirname, '../..', header), 'utf8')
  return [...text.matchAll(/std::string_view \w+ = "([^"]+)"/g)].map((match) => match[1])
}

describe('service error codes', () => {
  it.each([
    ['service/core/errors.hpp', SERVICE_ERRORS],
    ['service/account/errors.hpp', AUTH_ERRORS],
    ['service/relics/errors.hpp', RELIC_ERRORS],
    ['service/riven/errors.hpp', RIVEN_ERRORS],
    ['service/inventory/errors.hpp', INVENTORY_ERRORS],
    ['service/team/errors.hpp', TEAM_ERRORS],
    ['service/social/errors.hpp', SOCIAL_ERRORS],
    ['service/trade/errors.hpp', TRADE_ERRORS],
    ['service/builds/errors.hpp', BUILD_ERRORS],
    ['service/world/errors.hpp', WORLD_ERRORS],
    ['service/titles/errors.hpp', TITLE_ERRORS],
    ['service/moderation/errors.hpp', MODERATION_ERRORS],
    ['service/feedback/errors.hpp', FEEDBACK_ERRORS],
    ['service/admin/errors.hpp', ADMIN_ERRORS],
    ['service/admin/content_errors.hpp', ADMIN_CONTENT_ERRORS],
  ])('names the codes of %s', (header, codes) => {
    const defined = serviceCodes(header)
    expect(defined.length).toBeGreaterThan(0)
    expect(Object.values(codes).sort()).toEqual(defined.sort())
  })
})
