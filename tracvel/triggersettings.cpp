// Export that hands the library the trigger settings of the next trace.
#include "traceaccess.h"
#include "tracvel.h"

extern "C" {

// Each call stores the eight enable and code slots together with the single values, so a caller
// must pass the whole set of trigger settings every time.
void WriteSourceInf(short analogChannel, short kept1, short kept2, short kept3, float level, short edge,
                    short preTrigger, short digitalChannel, const short enables[8], const short codes[8]) {
  tracvel::TriggerSettings settings;
  settings.analogChannel = analogChannel;
  settings.kept = {kept1, kept2, kept3};
  settings.level = level;
  settings.edge = edge;
  settings.preTrigger = preTrigger;
  settings.digitalChannel = digitalChannel;
  // A null enables array gives 0 in all eight slots, and a null codes array gives 10 in all eight.
  for (int n = 0; n < 8; ++n) {
    settings.enables[n] = enables != nullptr ? enables[n] : 0;
    settings.codes[n] = codes != nullptr ? codes[n] : 10;
  }
  tracvel::Trace().SetTrigger(settings);
  // The trigger result is set to zeros only after the new settings are stored.
  tracvel::Trace().SetTriggerResult(0, 0, 0);
}

}  // extern "C"
