#pragma once
// The state of one run of the application: the document and the settings files loaded at
// start-up, the application folders and the run-wide switches. The GUI owns one; the
// document commands and the tests work on it directly.

#include <string>

#include "calc/calc_context.h"
#include "document/document.h"
#include "document/random_source.h"
#include "settings/person_record.h"
#include "settings/print_config.h"
#include "settings/settings_record.h"

namespace korvane {

struct AppState {
  Document document;
  SettingsRecord settings{};   // tarn.ini
  PrintConfig printConfig{};   // prtcfg.cfg
  PeopleList people;           // people.info
  CalcContext calc;            // rule folder and age-correction switch for evaluations
  std::string appDir;          // fixed-name files; ends in '/'
  std::string dataDir;         // where the settings files live (may equal appDir)
  bool teachingMode = false;   // switched only by the password command
  bool fileOpened = false;     // a data file was opened during this run
  bool batchEnabled = false;   // Open or a recent file was used (计算批构件 follows the ticks)
  RandomSource random;         // seeded at start-up with the milliseconds since boot
};

}  // namespace korvane
