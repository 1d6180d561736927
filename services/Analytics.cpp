// Events go straight to the analytics service.
#include "services/Analytics.h"

#include "platform/analytics/AnalyticsService.h"

void Analytics::Log(std::string_view eventName) { AnalyticsService::Get().LogEvent(eventName); }

// Carries one detail with the event, as when AdsHandler sends a load failure's message under
// error_value.
void Analytics::Log(std::string_view eventName, std::string_view paramName, std::string_view value) {
    AnalyticsService::Get().LogEvent(eventName, paramName, value);
}
