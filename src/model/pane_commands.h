#pragma once
// Commands a pane carries out while it is the active pane. A pane widget that handles
// commands also derives from PaneCommands; the main frame offers each command to the active
// pane first, then to the document, the frame and the application.

namespace korvane {

class PaneCommands {
 public:
  virtual ~PaneCommands() = default;
  // True when this pane handles command id.
  virtual bool HandlesCommand(int id) const = 0;
  // Whether a handled command can run now (a handled but unavailable command is disabled).
  virtual bool IsCommandEnabled(int id) const {
    (void)id;
    return true;
  }
  virtual void RunCommand(int id) = 0;
};

}  // namespace korvane
