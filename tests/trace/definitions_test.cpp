// Trace definitions: signal tables from "Kemrin.INI", lookups, user
// settings in "LoaderSetting.INI" and the trigger level conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "trace/core/traceids.h"
#include "trace/core/tracesetting.h"
#include "tracetest.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using namespace trace;
using tracetest::TraceFixture;

// One signal type's section: the header carries the type number and ends in a newline, and the
// body brings its own newlines, so sections concatenate.
std::string Section(int type, const std::string& body) {
  return "[Trace_Signal_Type" + std::to_string(type) + "]\n" + body;
}

// The analog keys of one signal, numbered j as in the file, from 1 up. Every value but name and
// format is fixed. The first test reads them back, e.g. FncKind 264 as its low byte 8.
std::string AnalogKeys(int j, const char* name, int format) {
  const std::string n = std::to_string(j);
  return "Analog_Name" + n + "=" + name + "\nAnalog_DataFormat" + n + "=" + std::to_string(format) + "\nAnalog_MaxValue" +
         n + "=100.5\nAnalog_MaxValue" + n + "_2=50.25\nAnalog_MinValue" + n + "=-100.5\nAnalog_ConversionFormula" + n +
         "=1/10:1\nAnalog_ConversionFormula" + n + "_2=1/100:2\nAnalog_Sign" + n + "=1\nAnalog_UnitNo" + n +
         "=3\nAnalog_FncKind" + n + "=264\nAnalog_FncNo" + n + "=9\nAnalog_MaxCommData" + n + "=1000\n";
}

// Holds both signal tables on the heap and hands the readers plain pointers. a and d are declared
// first, so they exist before analog and digital take their addresses.
struct Tables {
  struct Analog {
    AnalogSignalTable t;
  };
  struct Digital {
    DigitalSignalTables t;
  };
  std::unique_ptr<Analog> a = std::make_unique<Analog>();
  std::unique_ptr<Digital> d = std::make_unique<Digital>();
  AnalogSignalTable* analog = &a->t;
  DigitalSignalTables* digital = &d->t;
};

TEST(TraceDefinitions, SignalTablesOfTheEnabledTypesAreRead) {
  std::string ini = "[Trace]\nTraceEnableNum=3\nTraceEnable_Inverter0=0\n";  // type 1 has no key: enabled
  std::string type1 = "Analog_NumofData=60\n" + AnalogKeys(1, "Speed", 22) + AnalogKeys(2, "Current", 12) +
                      "Analog_Name50=Fiftieth\nAnalog_Name51=Beyond\nDigital_NumofBlock=40\n"
                      "Digital_Block0_BlockName=Inputs\nDigital_Block0_NumofData=40\n"
                      "Digital_Block0_Name30=Last\nDigital_Block0_Name31=Beyond\n"
                      "Digital_Block0_Name1=FWD\nDigital_Block0_FileNo1=2\nDigital_Block0_BitPosi1=5\n"
                      "Digital_Block0_DataFormat1=270\nDigital_Block0_BlockNo1=99\n"
                      "Digital_Block15_BlockName=Sixteenth\n";
  // Type 0 has keys but is switched off, type 1 carries the full set and type 2 has a name but no
  // Analog_NumofData.
  ini += Section(0, "Analog_NumofData=2\nAnalog_Name1=Disabled\n") + Section(1, type1) +
         Section(2, "Analog_Name1=NoCount\n");
  TraceFixture f(ini);
  Tables t;
  CTraceSetting setting;
  EXPECT_EQ(setting.ReadAnalogSignals(kModeRealTime, *t.analog), 1);
  EXPECT_EQ(setting.GetAnalogSignalCount(0), 0);
  EXPECT_EQ(setting.GetAnalogSignalCount(1), 60);
  // Counts read: 0 for the disabled type, the file's 60 for type 1 and -1 for type 2, whose count
  // key is missing.
  EXPECT_EQ(setting.GetAnalogSignalCount(2), -1);
  EXPECT_EQ(+(*t.analog)[0][0].nFilled, 0);
  EXPECT_EQ(+(*t.analog)[2][0].nFilled, 0);
  const stAnalogSignalDef* type = (*t.analog)[1];
  // Key numbers start at 1, so Analog_Name50 fills entry 49, and byIndex records that 0-based
  // position.
  EXPECT_EQ(type[49].nFilled, 1);
  EXPECT_STREQ(type[49].szName, "Fiftieth");
  EXPECT_EQ(type[49].byIndex, 49);
  const stAnalogSignalDef& speed = type[0];
  EXPECT_STREQ(speed.szName, "Speed");
  EXPECT_EQ(speed.byFncKind, 8);  // low byte
  EXPECT_EQ(speed.byFncNo, 9);
  EXPECT_FLOAT_EQ(speed.fMaxValue, 100.5f);
  EXPECT_FLOAT_EQ(speed.fMaxValue2, 50.25f);  // format 22 has a second range
  EXPECT_STREQ(speed.szFormula2, "1/100:2");
  EXPECT_FLOAT_EQ(speed.fMinValue, -100.5f);
  EXPECT_EQ(+speed.nSign, 1);
  EXPECT_EQ(+speed.nUnitNo, 3);
  EXPECT_EQ(+speed.nMaxCommData, 1000);
  EXPECT_FLOAT_EQ(type[1].fMaxValue2, 0.0f);  // format 12 has none
  EXPECT_STREQ(type[1].szFormula2, "");
  EXPECT_EQ(+type[2].nMaxCommData, -1);  // integer keys default to -1
  EXPECT_FLOAT_EQ(type[2].fMaxValue, 0.0f);

  setting.ReadDigitalSignals(t.digital);
  const stDigitalSignalTable& d = (*t.digital)[1];
  EXPECT_EQ(d.nBlocks, kDigitalBlocks);  // 40 blocks are cut to the table
  EXPECT_STREQ(d.blocks[15].szBlockName, "Sixteenth");
  EXPECT_EQ(d.blocks[0].nSignals, kDigitalSignals);
  EXPECT_STREQ(d.blocks[0].signals[29].szName, "Last");
  EXPECT_EQ(d.blocks[0].signals[0].byFileNo, 2);
  EXPECT_EQ(d.blocks[0].signals[0].nDataFormat, 14);  // low byte
  EXPECT_EQ(+d.blocks[0].signals[0].nBlockNo, 0);      // a block outside the list: the signal's own
  std::string name, block;
  // File number 2 with bit position 5 is the pair given by Digital_Block0_FileNo1 and BitPosi1:
  // the call returns 1 and fills FWD and its block name Inputs. Bit 6 matches nothing and gives 0.
  EXPECT_EQ(setting.FindDigitalSignal(d, 2, 5, &name, &block), 1);
  EXPECT_EQ(name + "/" + block, "FWD/Inputs");
  EXPECT_EQ(setting.FindDigitalSignal(d, 2, 6, &name, &block), 0);
  EXPECT_EQ((*t.digital)[0].nBlocks, 0);
}

// Without TraceEnableNum no type is read even though type 0's section is there, and the other
// getters give their defaults.
TEST(TraceDefinitions, WithoutTraceEnableNumNothingIsRead) {
  TraceFixture f(Section(0, "Analog_NumofData=1\nAnalog_Name1=X\n"));
  Tables t;
  CTraceSetting setting;
  setting.ReadAnalogSignals(kModeRealTime, *t.analog);
  EXPECT_EQ(+(*t.analog)[0][0].nFilled, 0);
  EXPECT_EQ(setting.GetRealMaxTraceByteSize(), 61440);
  EXPECT_EQ(setting.GetRealTrgTraceDataNum(), 128);
  EXPECT_EQ(setting.GetHistMaxData(3), 512);
  EXPECT_EQ(setting.IsHistEnabled(3), 1);
  stMultiInvTraceCommand c{};
  // With no key set the command gets the defaults 3, 0 and 3 in its maximum frequency fields.
  setting.ReadMaxFrequencySetting(c);
  EXPECT_EQ(c.nMaxFreqFormat, 3);
  EXPECT_EQ(c.byMaxFreqCode, 0);
  EXPECT_EQ(c.byMaxFreqNo, 3);
}

TEST(TraceDefinitions, LookupsAndTheNmaxRule) {
  TraceFixture f("");
  // Unit names come from IniFile/BasicInfoTable.ini in the program folder, so the folder is made
  // before the file is written.
  std::filesystem::create_directories(f.program.file("IniFile"));
  testsupport::WriteFile(f.program.file("IniFile/BasicInfoTable.ini"), "[UnitName]\nItem1=Hz\nItem2=\n");
  CTraceSetting setting;
  EXPECT_EQ(setting.GetUnitName(1), "[Hz]");
  EXPECT_EQ(setting.GetUnitName(2), "[ ]");
  EXPECT_EQ(setting.UnitText(0), "");

  // Four entries with byIndex 10 to 13 and names S0 to S3; entry 1 stays unfilled, so the lookups
  // below pass over it.
  stAnalogSignalDef table[kAnalogSignals] = {};
  for (int i = 0; i < 4; ++i) {
    table[i].byIndex = static_cast<uint8_t>(10 + i);
    table[i].nFilled = i == 1 ? 0 : 1;
    std::snprintf(table[i].szName, sizeof table[i].szName, "S%d", i);
  }
  std::strcpy(table[0].szFormula, "Nmax/100:1");
  std::strcpy(table[2].szFormula, "Nmax");
  std::strcpy(table[3].szFormula, "1/10:1");
  table[3].fMaxValue = 250.9f;
  table[3].fMinValue = -3;
  table[3].nUnitNo = 1;
  std::string name;
  // List indexes count only filled entries: 0 is S0, 1 is S2, 2 is S3, whose byIndex 13 is
  // returned. Past the end the result is 0 and the name is cleared.
  EXPECT_EQ(setting.GetSignalByListIndex(table, 2, &name), 13);
  EXPECT_EQ(name, "S3");
  EXPECT_EQ(setting.GetSignalByListIndex(table, 5, &name), 0);
  EXPECT_EQ(name, "");

  SignalInfo info;
  // Signals are found by byIndex, not position: 10 is entry 0, whose Nmax becomes the drive
  // maximum 6000, with a scale from -6000 to 6000.
  ASSERT_EQ(setting.GetSignalInfo(table, 6000, 10, &info), 1);
  EXPECT_EQ(info.formula, "6000/100:1");
  EXPECT_FLOAT_EQ(info.scaleMax, 6000);
  EXPECT_FLOAT_EQ(info.scaleMin, -6000);
  info.formula = "kept";
  // Entry 2's bare "Nmax" formula leaves info.formula as it was, though the call still returns 1.
  ASSERT_EQ(setting.GetSignalInfo(table, 6000, 12, &info), 1);
  EXPECT_EQ(info.formula, "kept");
  // A formula without Nmax is taken as it stands, and the scale minimum is the entry's own -3.
  ASSERT_EQ(setting.GetSignalInfo(table, 6000, 13, &info), 1);
  EXPECT_EQ(info.formula, "1/10:1");
  EXPECT_FLOAT_EQ(info.scaleMin, -3);
  EXPECT_EQ(setting.GetSignalInfo(table, 6000, 40, &info), 0);

  std::string unit, text;
  EXPECT_DOUBLE_EQ(setting.PercentOfMaximum(table, 33, 2, &unit, &text), 82.0);  // 250 x 33 / 100, truncated
  EXPECT_EQ(unit, "[Hz]");
  EXPECT_EQ(text, "82");
}

TEST(TraceDefinitions, LineStylesBackColourAndAutomaticTrace) {
  TraceFixture f("");
  CTraceSetting setting;
  stLineStyle styles[kLineStyles];
  setting.ReadLineStyles(styles, kModeHistorical);
  EXPECT_EQ(styles[0].color, 0x00FF00);
  EXPECT_EQ(styles[7].color, 0x0080FF);
  EXPECT_EQ(styles[kLineStyleXYGrid].color, 0xFFFFFF);
  EXPECT_EQ(styles[kLineStyleAuxGrid].thickness, 1);
  // Colour, pen kind, thickness in that order, as the reads below show: entry 2 reads back pen
  // kind 3.
  styles[2] = {0x123456, 3, 2};
  styles[kLineStyleAuxGrid] = {0x10, 4, 3};
  setting.WriteLineStyles(styles, kModeHistorical);
  // Key numbers are 1-based, so Hist_Kind1 is entry 0's pen kind, overwritten after the write with
  // text that is no number.
  f.services.WriteSettingString("Trace", "Hist_Kind1", "dotted");
  stLineStyle read[kLineStyles];
  setting.ReadLineStyles(read, kModeHistorical);
  EXPECT_EQ(read[2].color, 0x123456);
  EXPECT_EQ(read[2].penKind, 3);
  EXPECT_EQ(read[kLineStyleAuxGrid].penKind, 4);
  EXPECT_EQ(read[0].penKind, 0);  // text that is not a number
  EXPECT_EQ(f.services.SettingString("Trace", "Hist_HOJYO_Grid_Thickness"), "3");
  EXPECT_EQ(read[kLineStyleAuxGrid].thickness, 1) << "a line other than solid is one pixel wide";
  // Values the line attribute dialog does not offer are held to it: a
  // colour that is no number, or more than 24 bits, is the default one; a
  // pen kind outside its list is solid; a solid line at most 6 wide.
  f.services.WriteSettingString("Trace", "Hist_Color2", "abc");
  // 16777216 is 2 to the 24th, one past the largest 24-bit colour, so entry 3 falls back to its
  // default.
  f.services.WriteSettingString("Trace", "Hist_Color4", "16777216");
  f.services.WriteSettingString("Trace", "Hist_Thickness2", "99999");
  // Kind3 and Thickness3 belong to entry 2: pen kind 50 becomes solid, then width -4 becomes 1,
  // while the colour written earlier stays.
  f.services.WriteSettingString("Trace", "Hist_Kind3", "50");
  f.services.WriteSettingString("Trace", "Hist_Thickness3", "-4");
  setting.ReadLineStyles(read, kModeHistorical);
  EXPECT_EQ(read[1].color, 0x00FFFF);
  EXPECT_EQ(read[3].color, 0xFF00FF);
  EXPECT_EQ(read[1].thickness, kLineWidths);
  EXPECT_EQ(read[2].penKind, 0);
  EXPECT_EQ(read[2].thickness, 1);
  EXPECT_EQ(read[2].color, 0x123456);
  setting.ReadLineStyles(read, kModeRealTime);
  EXPECT_EQ(read[2].color, 0xFFFF00);  // the other mode's keys

  setting.WriteBackColor(0x202020, kModeRealTime);
  EXPECT_EQ(setting.ReadBackColor(kModeRealTime), 0x202020);
  EXPECT_EQ(f.services.SettingString("Trace", "Real_BackColor"), std::to_string(0x202020));

  setting.WriteAutoTrace({kModeHistorical, 5, 1230, 1, "/tmp/auto.him"});
  int32_t on = 0, interval = 0, save = 0;
  EXPECT_EQ(setting.ReadAutoTrace(kModeHistorical, &on, &interval, &save), "/tmp/auto.him");
  EXPECT_EQ(on, 1);
  EXPECT_EQ(interval, 1230);
  EXPECT_EQ(save, 1);
  // The real-time mode has no keys: the path is empty and on is 0, and null pointers for interval
  // and save are accepted.
  EXPECT_EQ(setting.ReadAutoTrace(kModeRealTime, &on, nullptr, nullptr), "");
  EXPECT_EQ(on, 0);
}

// A signed integer signal of -100 to 100 and an unsigned one of 0 to 200 whose
// second range (format 37, drives above 7200) is 400.
struct LevelTable {
  stAnalogSignalDef table[kAnalogSignals] = {};
  LevelTable() {
    table[0] = {};
    table[0].nSign = 1;
    table[0].fMaxValue = 100;
    table[0].fMinValue = -100;
    table[0].nDataFormat = 2;  // signed integer
    table[1].fMaxValue = 200;
    table[1].fMaxValue2 = 400;
    table[1].nDataFormat = 37;
  }
};

TEST(TraceDefinitions, LevelConversionsBetweenPercentAndValue) {
  TraceFixture f("");
  LevelTable t;
  CTraceSetting s;
  // Only entry 1 differs between the arrays: 7200 keeps signal 1 on its first range, 7200.5 puts
  // it on the second.
  const double low[4] = {0, 7200.0, 0, 0};
  const double high[4] = {0, 7200.5, 0, 0};
  struct Case {
    int signal;
    const double* max;
    int lowest, highest, percent;
    double want;
  };
  // The value is the percent of the signal's maximum, whatever lowest and highest are. Signal 1 at
  // 25% is 50 of 200, or 100 of 400 on the second range; signal 0 at -30% is -30.
  for (const Case& c : std::vector<Case>{{0, low, -100, 100, -100, -100},
                                         {0, low, -100, 100, 100, 100},
                                         {0, low, -100, 50, 0, 0},
                                         {0, low, -100, 50, 50, 50},
                                         {0, low, -100, 50, -30, -30},
                                         {1, low, 0, 100, 0, 0},
                                         {1, low, 0, 100, 100, 200},
                                         {1, high, 0, 100, 100, 400},
                                         {1, low, 0, 50, 25, 50},
                                         {1, high, 0, 50, 25, 100}}) {
    EXPECT_DOUBLE_EQ(s.PercentToValue(t.table, c.max, 1, c.signal, false, 0, c.lowest, c.highest, c.percent, nullptr),
                     c.want)
        << c.signal << " " << c.percent;
  }
  EXPECT_DOUBLE_EQ(s.PercentToValue(t.table, low, 1, 1, true, 120.0f, 0, 100, 100, nullptr), 120.0);
  // A null table, or drive number 4 beyond the four maxima, gives 0.
  EXPECT_DOUBLE_EQ(s.PercentToValue(nullptr, low, 1, 1, false, 0, 0, 100, 100, nullptr), 0.0);
  EXPECT_DOUBLE_EQ(s.PercentToValue(t.table, low, 4, 1, false, 0, 0, 100, 100, nullptr), 0.0);

  EXPECT_EQ(s.ValueToPercent(t.table, low, 1, -100, 0, false, 0, -77, 77), -77);  // the minimum first
  EXPECT_EQ(s.ValueToPercent(t.table, low, 1, 100, 0, false, 0, -77, 77), 77);
  // Inside -77 to 77 signal 0's value equals its percent, as its maximum is 100: -50 gives -50.
  EXPECT_EQ(s.ValueToPercent(t.table, low, 1, -50, 0, false, 0, -77, 77), -50);
  EXPECT_EQ(s.ValueToPercent(t.table, low, 1, 30, 0, false, 0, -77, 77), 30);
  // Signal 1: 50 of the first range's 200 is 25%, as is 100 of the second range's 400 with the
  // 7200.5 maximum.
  EXPECT_EQ(s.ValueToPercent(t.table, low, 1, 50, 1, false, 0, -1, -2), 25);
  EXPECT_EQ(s.ValueToPercent(t.table, high, 1, 100, 1, false, 0, -1, -2), 25);
}

TEST(TraceDefinitions, LevelListsAndValueTextsGoThroughTheRawWord) {
  TraceFixture f("");
  LevelTable t;
  CTraceSetting s;
  const double maxima[4] = {1500, 0, 0, 0};
  TextChoiceList signedList;
  uint16_t flags = 0;
  s.FillLevelList(signedList, t.table, maxima, 0, 0, &flags);
  // Signal 0's list has 21 levels from 100 down to -100 with 0 at entry 10, and the first one is
  // selected.
  ASSERT_EQ(signedList.Count(), 21);
  EXPECT_EQ(signedList.items.front(), "100");
  EXPECT_EQ(signedList.items[10], "0");
  EXPECT_EQ(signedList.items.back(), "-100");
  EXPECT_EQ(signedList.Selection(), 0);
  EXPECT_EQ(flags & 1, 1);
  TextChoiceList unsignedList;
  s.FillLevelList(unsignedList, t.table, maxima, 0, 1, nullptr);
  EXPECT_EQ(unsignedList.Count(), 10);
  // The selected text is read as a number: "100" is 100, and with hex set "1F" is 31.
  EXPECT_DOUBLE_EQ(CTraceSetting::GetComboNumber(signedList, false), 100.0);
  TextChoiceList hex;
  hex.Append("1F");
  hex.Select(0);
  EXPECT_DOUBLE_EQ(CTraceSetting::GetComboNumber(hex, true), 31.0);
  EXPECT_EQ(CTraceSetting::IsHexFlag(0x0003), 1);
}

// A trigger level goes to the drive as the word the drive compares its
// samples with: in the signal's data format, and for a signal scaled by the
// drive maximum in steps of that maximum over the formula's denominator.
TEST(TraceDefinitions, TriggerLevelsBecomeTheDrivesWord) {
  TraceFixture f("");
  stAnalogSignalDef table[kAnalogSignals] = {};
  table[0].byIndex = 0;  // a speed: Nmax/3000, signed whole numbers
  std::strcpy(table[0].szFormula, "Nmax/3000:0");
  table[0].nDataFormat = 2;
  table[1].byIndex = 1;  // a current: 1/10 with one decimal, 0.1 steps
  std::strcpy(table[1].szFormula, "1/10:1");
  table[1].nDataFormat = 3;
  CTraceSetting s;
  struct Case {
    int signal;
    double driveMax, level;
    uint16_t want;
  };
  // A speed word is the level over maximum/3000: at 1500 a step is 0.5, so 750 is 1500 and -750 is
  // -1500, which is 0xFA24 in 16 bits. At 1800 it is 750/0.6 = 1250. The current's 30.0 in 0.1
  // steps is 300 for either maximum.
  const Case cases[] = {
      {0, 1500, 750, 1500}, {0, 1800, 750, 1250}, {0, 1700, 340, 600}, {0, 1500, -750, 0xFA24},
      {0, 0, 750, 1500},  // no maximum: the default, as the window then shows the speed
      {1, 1500, 30.0, 300}, {1, 1800, 30.0, 300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.TriggerLevelWord(table, c.signal, table[c.signal].nDataFormat, c.driveMax, c.level), c.want)
        << c.signal << " " << c.driveMax << " " << c.level;
}

}  // namespace
