#pragma once
// What every feature's routes may use, handed to each feature's `register_routes`.
#include "service/core/clock.hpp"
#include "service/core/database.hpp"
#include "service/core/event_hub.hpp"
#include "service/core/outbox.hpp"
#include "service/core/sessions.hpp"
#include "service/core/shutdown.hpp"
#include "service/core/user_events.hpp"

namespace cv::service {

struct Services {
  Database& db;
  Sessions& sessions;
  EventHub& hub;
  Outbox& outbox;
  UserEvents& user_events;
  Clock& clock;
  Shutdown& shutdown;
};

}  // namespace cv::service
