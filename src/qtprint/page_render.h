#pragma once
// Composing a job for a Qt paint device (printer or PDF writer) and drawing its pages.

#include <QPageLayout>
#include <functional>

#include "print/page_composer.h"
#include "records/result.h"

class QPagedPaintDevice;

namespace korvane {

// The printable area of a page layout at a resolution, as the composer measures devices.
DeviceMetrics MetricsOf(const QPageLayout& layout, int dpi);

// A4 in the configured orientation, without margins of its own (the configuration has them).
QPageLayout A4Layout(const PrintConfig& config);

// The width of the table rules (about 0.1 mm) in device units.
int RuleWidth(const DeviceMetrics& device);

// Draws pages from..to (1-based, inclusive; 0 for both means all) on the device, one
// device page each. False when the painter could not start (the device is unusable).
bool RenderPages(const PageComposer& composer, QPagedPaintDevice& device, int from = 0, int to = 0);

enum class RenderOutcome { Done, Failed, Cancelled };
// Hears the pages drawn so far and how many there are, after each page; false stops the run.
using PageProgress = std::function<bool(int done, int total)>;

// RenderPages with progress. A stopped run ends the painter at once (a printer's job is
// aborted by whoever stopped it, before returning false).
RenderOutcome RenderPagesWithProgress(const PageComposer& composer, QPagedPaintDevice& device,
                                      int from, int to, const PageProgress& progress);

}  // namespace korvane
