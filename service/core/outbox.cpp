#include "service/core/outbox.hpp"

#include <cstdio>

namespace cv::service {

cv::status Outbox::send(const Mail& mail) {
  auto stored = db_.with([&](Connection& conn) {
    return conn.exec("INSERT INTO outbox (recipient, subject, body) VALUES (?, ?, ?)", mail.to, mail.subject,
                     mail.body);
  });
  if (!stored) return stored;
  // One line per message; addresses are checked for control characters before they get here.
  std::fprintf(stderr, "outbox: to %s: %s: %s\n", mail.to.c_str(), mail.subject.c_str(), mail.body.c_str());
  return cv::ok();
}

}  // namespace cv::service
