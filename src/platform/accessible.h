#pragma once

namespace tentor {

// Tells Qt's accessibility how to present our own widgets to assistive
// technology: the tabs of a TPageControl as page tabs in a page-tab list,
// a TRadioGroup as a grouping named by its label, a TGauge as a progress bar
// with a value. The widgets call it themselves; once is enough, more is harmless.
void installAccessibleInterfaces();

} // namespace tentor
