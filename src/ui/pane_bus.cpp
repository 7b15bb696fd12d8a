#include "ui/pane_bus.h"

#include "app/application.h"

namespace korvane {

// Returns the bus that is a direct child of app, creating it on the first call; as app's child it
// lives as long as app.
PaneBus& PaneBus::Of(Application& app) {
  if (auto* bus = app.findChild<PaneBus*>(QString(), Qt::FindDirectChildrenOnly)) return *bus;
  return *new PaneBus(&app);
}

}  // namespace korvane
