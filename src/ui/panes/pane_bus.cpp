/*
 * Finds the open project's bus among its direct children, creating it there on first use.
 */
#include "ui/panes/pane_bus.h"

#include "model/open_project.h"

namespace korvane {

PaneBus& PaneBus::Of(OpenProject& app) {
  if (auto* bus = app.findChild<PaneBus*>(QString(), Qt::FindDirectChildrenOnly)) return *bus;
  return *new PaneBus(&app);
}

}  // namespace korvane
