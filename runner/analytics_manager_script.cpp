/*
 * Initialises the analytics client, then marks the owning object to be kept across scene loads.
 */
#include "runner/analytics_manager_script.h"

#include "platform/analytics/analytics_client.h"
#include "platform/engine/engine.h"

namespace vornik::runner {

void AnalyticsManagerScript::Start() {
    engine().Service<analytics::AnalyticsClient>().Initialize();
    engine().KeepAcrossLoads(object());
}

}  // namespace vornik::runner
