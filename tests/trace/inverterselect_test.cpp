// The trace windows' station lists: entries, the trace-enabled filter and
// the translations between list positions and connections.
#include <gtest/gtest.h>

#include "connectionfile.h"
#include "trace/core/inverterselect.h"
#include "trace/core/traceids.h"
#include "trace/core/tracesetting.h"
#include "tracetest.h"

namespace {

using namespace trace;
using tracetest::TraceFixture;

// TraceEnableNum is 5 and type 4 is switched off, so the checks below see type 4 and index 10 as
// disabled, while a type with no key, such as 0 or 1, counts as enabled.
const char* kIni = "[Trace]\nTraceEnableNum=5\nTraceEnable_Inverter4=0\n";

TEST(InverterSelect, ListsEnabledConnectionsWithAStation) {
  TraceFixture f(kIni);
  // Each entry gives the connection number, an enabled flag, the station and a name; the current
  // connection is left out here.
  testsupport::WriteConnectionFile(f.registry.settingsFolder(), {{1, 1, 256, "Simulator"},
                                                               {2, 1, 0, "No station"},
                                                               {3, 1, 12, "North"},
                                                               {4, 0, 13, "Disabled"},
                                                               {6, 1, 7, "South"}});
  CInverterSelect select;
  TextChoiceList combo;
  select.FillCombo(combo, false, nullptr);
  // Connection 2 (station 0) and connection 4 (flag 0) are dropped. Station 256 shows as SIM, and
  // other stations are right-aligned in three characters, as in "[  7]".
  EXPECT_EQ(combo.items, (std::vector<std::string>{"No. 1[SIM] Simulator", "No. 3[ 12] North", "No. 6[  7] South"}));
  EXPECT_EQ(combo.Selection(), 0);
  EXPECT_EQ(select.SelectedPosition(), 0);
  EXPECT_EQ(select.SelectedConnection(), 0);  // the file has no current connection

  // The types array is indexed by connection minus one: types[0] is connection 1, types[2] is
  // connection 3 and types[5] is connection 6.
  int16_t types[kConnectionSlots] = {};
  types[0] = 4;  // the simulator's type is not trace-enabled here
  types[2] = 1;
  types[5] = 1;
  // With the filter on, connection 1 drops out because its type 4 is disabled by kIni. Connections
  // 3 and 6 have type 1, which has no key, and stay.
  select.FillCombo(combo, true, types);
  EXPECT_EQ(combo.items, (std::vector<std::string>{"No. 3[ 12] North", "No. 6[  7] South"}));
  int16_t type = -1;
  // Filtered position 1 is connection 6, whose type 1 is read from types[5]. Position 2 is past
  // the two entries, so the result is 0 and the type is 0.
  EXPECT_EQ(select.ConnectionOfListIndex(1, true, &type, types), 6);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(select.ConnectionOfListIndex(2, true, &type, types), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(select.ConnectionOfListIndex(2, false, &type, types), 6);
  EXPECT_EQ(select.ListIndexOfConnection(6, true, &type, types), 1);
  // Connection 1 is missing from the filtered list, so its position is -1.
  EXPECT_EQ(select.ListIndexOfConnection(1, true, &type, types), -1);
  EXPECT_EQ(select.ListIndexOfConnection(0, false, &type, types), 0);
  EXPECT_EQ(type, 4);
  // Disabled connection 4 is never listed, even unfiltered, and null type arguments are accepted.
  EXPECT_EQ(select.ListIndexOfConnection(4, false, nullptr, nullptr), -1);

  EXPECT_EQ(select.StationOfConnection(3), 12);
  // An unknown connection has station 0.
  EXPECT_EQ(select.StationOfConnection(33), 0);
  std::string label;
  EXPECT_TRUE(select.GetStationLabel(1, label));
  EXPECT_EQ(label, "No. 1[SIM] Simulator");
  EXPECT_FALSE(select.GetStationLabel(4, label));
  EXPECT_TRUE(select.TraceEnabled(0));  // a missing key counts as enabled
  EXPECT_FALSE(select.TraceEnabled(4));
  EXPECT_FALSE(select.TraceEnabled(10));
}

TEST(InverterSelect, CurrentConnectionAndAMissingFile) {
  TraceFixture f(kIni);
  {
    CInverterSelect select;
    TextChoiceList combo;
    select.FillCombo(combo, false, nullptr);
    EXPECT_EQ(combo.Count(), 0);
    EXPECT_EQ(select.SelectedPosition(), -1);
  }
  // The third argument makes connection 3 the file's current connection.
  testsupport::WriteConnectionFile(f.registry.settingsFolder(), {{2, 1, 5, "A"}, {3, 1, 6, "B"}}, 3);
  CInverterSelect select;
  TextChoiceList combo;
  select.FillCombo(combo, false, nullptr);
  EXPECT_EQ(select.SelectedConnection(), 3);
  EXPECT_EQ(combo.Selection(), 0);
}

// The station list of a trace window's slot: the slot's connection is
// selected when its drive has the remembered type; another type is noted;
// with no station at all there is nothing to note.
TEST(InverterSelect, StationComboOfASlot) {
  struct Case {
    bool stations;
    int16_t rememberedType;
    int result;
    bool noted;
    int16_t type;
  };
  // Case 1 has no stations, so the result is 0, nothing is noted and the type stays at the
  // remembered 2. Case 2 remembers type 1, which matches types[2] for connection 3, so the result
  // is 1 and the selection is 1. Case 3 remembers type 2, which differs, so the result is 0, one
  // text is shown and the selection is 0.
  const Case cases[] = {{false, 2, 0, false, 2}, {true, 1, 1, false, 1}, {true, 2, 0, true, 2}};
  for (const Case& c : cases) {
    TraceFixture f(kIni);
    if (c.stations) testsupport::WriteConnectionFile(f.registry.settingsFolder(), {{2, 1, 5, "A"}, {3, 1, 6, "B"}});
    stWaveSetting setting{};
    setting.nConnNo[0] = 3;
    setting.nInvType[0] = c.rememberedType;
    // Connections 2 and 3 get drive type 1.
    int16_t types[kConnectionSlots] = {};
    types[1] = 1;
    types[2] = 1;
    CInverterSelect select;
    TextChoiceList combo;
    int16_t type = -1;
    CTraceSetting traceSetting;
    // The first argument is slot 0, whose remembered connection is 3.
    EXPECT_EQ(traceSetting.SetupStationCombo(0, true, setting, select, combo, types, &type), c.result) << c.stations;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(f.services.shownTexts.size(), c.noted ? 1u : 0u) << c.stations;
    if (c.stations) {
      EXPECT_EQ(combo.Selection(), c.noted ? 0 : 1);
    }
  }
}

}  // namespace
