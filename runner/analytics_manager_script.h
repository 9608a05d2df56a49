#pragma once

// Starts the analytics client (local only, platform/analytics) on its first frame and keeps its
// own object across scene loads. Every load of a scene holding one adds one more kept object,
// which initialises the client again; the client takes the second call as harmless.

#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class AnalyticsManagerScript : public scene_data::Described<AnalyticsManagerScript> {
  public:
    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "AnalyticsManagerScript"; }

  protected:
    void Start() override;
};

}  // namespace vornik::runner
