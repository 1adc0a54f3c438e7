#pragma once
#include "analytics/level_progression_event.h"

namespace Tavo::Core::Analytics {

/// A back end that forwards level reports with payload T to one analytics service.
template <class T>
class IAnalyticEventHandler {
  public:
    virtual ~IAnalyticEventHandler() = default;
    /// Sets up the back end's service (the back ends already do so when constructed).
    virtual void Initialize() = 0;
    /// Forwards one report.
    virtual void LogLevelEvent(LevelProgressionEvent event, T eventData) = 0;
};

}  // namespace Tavo::Core::Analytics
