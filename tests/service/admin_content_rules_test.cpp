// The console's content and settings rules as tables, no HTTP: zoned times, announcements,
// the sync address allow-list, the kept mail password and the nickname dictionary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/admin/alias_rules.hpp"
#include "service/admin/content_announce_rules.hpp"
#include "service/admin/settings_rules.hpp"
#include "service/core/clock.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

// A text passes here when it names its zone, with Z or with an offset in two-digit hours and
// minutes; the colon in the offset, the seconds and the milliseconds may be left out.
TEST(ZonedTime, NamesItsZoneOrIsRefused) {
  const std::int64_t midnight_utc = *parse_iso_utc_millis("2026-01-01T00:00:00.000Z");
  // The offset is taken away to reach UTC: 08:00 at +08:00 is 08:00 - 8:00 = 00:00, and 22:30 the
  // day before at -01:30 is 22:30 + 1:30 = 24:00, the same midnight. The refused rows mark the
  // edges: an offset hour of 24, an offset minute of 60, a one-digit hour, a space before the sign
  // and a date alone.
  const std::pair<std::string_view, std::optional<std::int64_t>> rows[] = {
      {"2026-01-01T08:00:00+08:00", midnight_utc},
      {"2026-01-01T08:00+08:00", midnight_utc},
      {"2026-01-01T08:00:00.000+0800", midnight_utc},
      {"2025-12-31T22:30:00-01:30", midnight_utc},
      {"2026-01-01T00:00:00.250Z", midnight_utc + 250},
      {"2026-01-01T00:00Z", midnight_utc},
      // Zone-less local text, as a date-time field gives it: its instant depends on the reader.
      {"2026-01-01T08:00", std::nullopt},
      {"2026-01-01T08:00:00", std::nullopt},
      {"2026-01-01T08:00:00+24:00", std::nullopt},
      {"2026-01-01T08:00:00+08:60", std::nullopt},
      {"2026-01-01T08:00:00+8:00", std::nullopt},
      {"2026-01-01T08:00:00 +08:00", std::nullopt},
      {"2026-01-01", std::nullopt},
      {"明天 8 点", std::nullopt},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(parse_iso_zoned_millis(text), expected) << text;
}

// The two readers must stay apart. This one takes text with no zone but insists on seconds and
// refuses an offset, so loosening it to match the zoned reader breaks the last two lines.
TEST(ZonedTime, TheUtcReaderStillWantsItsSeconds) {
  EXPECT_TRUE(parse_iso_utc_millis("2026-01-01T00:00:00Z"));
  EXPECT_TRUE(parse_iso_utc_millis("2026-01-01T00:00:00"));
  EXPECT_FALSE(parse_iso_utc_millis("2026-01-01T00:00Z"));
  EXPECT_FALSE(parse_iso_utc_millis("2026-01-01T00:00:00+08:00"));
}

TEST(ShownTime, EmptyIsNoneAndAZoneIsRequired) {
  // The result has two layers: the outer one is empty when the text is refused, the inner one when
  // no time is set. An empty text is therefore a success that holds nullopt, hence the single
  // dereference.
  EXPECT_EQ(*read_shown_time(""), std::nullopt);
  EXPECT_TRUE(read_shown_time("2026-01-01T08:00+08:00"));
  EXPECT_FALSE(read_shown_time("2026-01-01T08:00"));
}

TEST(Announcement, TitleBodyTypeAndTimesAreChecked) {
  const AnnouncementForm good{"停服维护", "**今晚** 22:00 停服", "urgent", true, true, 1000, 2000};
  // The check returns the refusal, so an empty result means the form passed.
  EXPECT_FALSE(check_announcement(good));
  // Each call changes a fresh copy of the good form, so a refusal can come from that one change
  // alone.
  auto with = [&](auto change) {
    AnnouncementForm form = good;
    change(form);
    return check_announcement(form);
  };
  EXPECT_FALSE(with([](auto& f) { f.title = "公告"; }));
  EXPECT_FALSE(with([](auto& f) { f.title = std::string(60, 'x'); }));
  // Either end of the period may be missing: no start or no end is a valid form.
  EXPECT_FALSE(with([](auto& f) { f.starts_at.reset(); }));
  EXPECT_FALSE(with([](auto& f) { f.ends_at.reset(); }));
  // Lengths are built one past what is accepted: a title of 60 characters passes above and 61 is
  // refused, and a body of 2001 is too long. The character used takes three bytes in UTF-8, so the
  // title is 183 bytes long.
  std::string long_title;
  for (int i = 0; i < 61; ++i) long_title += "字";
  std::string long_body;
  for (int i = 0; i < 2001; ++i) long_body += "字";
  for (auto refused : {with([](auto& f) { f.title = "公"; }), with([&](auto& f) { f.title = long_title; }),
                       with([](auto& f) { f.title = "a\u202eb"; }), with([](auto& f) { f.body = ""; }),
                       with([&](auto& f) { f.body = long_body; }), with([](auto& f) { f.type = "ad"; }),
                       with([](auto& f) { f.ends_at = 1000; }), with([](auto& f) { f.ends_at = 500; })}) {
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(refused->code, "ADMIN_BAD_ANNOUNCEMENT");
  }
}

TEST(SyncAddress, OnlyHttpOrHttpsToAnAllowedHost) {
  // The whole host has to match, whatever its letter case. An allowed name used as the front of a
  // longer host, or placed before an @ where the real host follows, does not count, and neither
  // does an allowed host with port 8443. An empty address passes, as it means none is set.
  const std::pair<std::string, bool> rows[] = {
      {"", true},
      {"https://wiki.warframe.com/w/Warframes", true},
      {"http://wiki.warframe.com", true},
      {"HTTPS://WIKI.WARFRAME.COM/w/Warframes", true},
      {"https://warframe.fandom.com/wiki/Warframes?action=raw", true},
      {"ftp://wiki.warframe.com/list", false},
      {"file:///etc/passwd", false},
      {"https://evil.example/list", false},
      {"https://wiki.warframe.com.evil.example/", false},
      {"https://wiki.warframe.com@evil.example/", false},
      {"https://wiki.warframe.com:8443/", false},
      {"http://127.0.0.1:5173/api/admin/settings", false},
      {"http://localhost/", false},
      {"https://wiki.warframe.com/a b", false},
      {"wiki.warframe.com/w/Warframes", false},
  };
  for (const auto& [url, allowed] : rows) {
    // The other fields keep their defaults, which pass the check, so the address alone decides
    // each row.
    ServiceSettings settings;
    settings.warframe_sync_url = url;
    auto refused = check_settings(settings);
    EXPECT_EQ(!refused, allowed) << url;
    if (refused) {
      EXPECT_EQ(refused->code, "ADMIN_SYNC_ADDRESS_REFUSED") << url;
    }
  }
}

TEST(MailSettings, PortAndTextsAreChecked) {
  ServiceSettings good{"smtp.example.org", 465, "bot@example.org", "secret", "开核桃 <bot@example.org>", ""};
  EXPECT_FALSE(check_settings(good));
  // The values sit just outside the port range of 1 to 65535, plus one negative.
  for (std::int64_t port : {0, -1, 65536}) {
    ServiceSettings bad = good;
    bad.smtp_port = port;
    EXPECT_EQ(check_settings(bad)->code, "ADMIN_BAD_SETTINGS") << port;
  }
  // A space inside the host and a line break inside the password are each enough for a refusal,
  // with the other fields left good.
  ServiceSettings spaced = good;
  spaced.smtp_host = "smtp example.org";
  EXPECT_TRUE(check_settings(spaced));
  ServiceSettings broken = good;
  broken.smtp_pass = "a\nb";
  EXPECT_TRUE(check_settings(broken));
}

TEST(MailSettings, AnEmptyPasswordKeepsTheStoredOne) {
  // An empty password in the written settings means unchanged, while the new host replaces the old
  // one. A password that isn't empty wins over the stored one.
  ServiceSettings stored{"old.example.org", 465, "a", "kept-secret", "", ""};
  ServiceSettings written{"new.example.org", 587, "b", "", "", ""};
  EXPECT_EQ(merged_settings(stored, written).smtp_pass, "kept-secret");
  EXPECT_EQ(merged_settings(stored, written).smtp_host, "new.example.org");
  written.smtp_pass = "new-secret";
  EXPECT_EQ(merged_settings(stored, written).smtp_pass, "new-secret");
}

TEST(AliasDictionary, EntriesAreTrimmedAndChecked) {
  // The extra braces matter: the inner pair makes an object of two keys, and the pair around it
  // makes a list with that object as its one entry.
  auto read = aliases_from_json({{"aliases", {{{"alias", " 福马 "}, {"target", " forma blueprint "}}}}});
  ASSERT_TRUE(std::holds_alternative<std::vector<relics::Alias>>(read));
  const auto& aliases = std::get<std::vector<relics::Alias>>(read);
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_EQ(aliases[0].alias, "福马");
  EXPECT_EQ(aliases[0].target, "forma blueprint");

  // A target of two spaces is empty once trimmed, and 33 characters are too many for a nickname.
  // The last two bodies fail on shape: an entry that is plain text, and an entry with no target.
  const json refused_bodies[] = {
      {{"aliases", {{{"alias", ""}, {"target", "forma"}}}}},
      {{"aliases", {{{"alias", "福马"}, {"target", "  "}}}}},
      {{"aliases", {{{"alias", "福\u202e马"}, {"target", "forma"}}}}},
      {{"aliases", {{{"alias", std::string(33, 'a')}, {"target", "forma"}}}}},
      {{"aliases", {"福马 = forma"}}},
      {{"aliases", {{{"alias", "福马"}}}}},
  };
  for (const auto& body : refused_bodies) {
    auto out = aliases_from_json(body);
    ASSERT_TRUE(std::holds_alternative<Refusal>(out)) << body.dump();
    EXPECT_EQ(std::get<Refusal>(out).code, "ADMIN_BAD_ALIASES") << body.dump();
    // Each body holds one bad entry, and the message counts from one, so it has to name entry 1.
    EXPECT_NE(std::get<Refusal>(out).text.find("第 1 条"), std::string::npos) << body.dump();
  }
  EXPECT_EQ(std::get<Refusal>(aliases_from_json({{"list", json::array()}})).status, 400);
}

TEST(AliasDictionary, ANicknameListedTwiceCountsOnce) {
  // Names are compared and targets are not: three entries with two different names give 2, though
  // the repeated name points at two targets.
  EXPECT_EQ(distinct_aliases({{"土豆", "orokin"}, {"电池", "orokin cell"}, {"土豆", "orokin reactor"}}), 2u);
  EXPECT_EQ(distinct_aliases({}), 0u);
}

}  // namespace
}  // namespace cv::service::admin
