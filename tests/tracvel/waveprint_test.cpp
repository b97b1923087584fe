#include <gtest/gtest.h>

#include <string>

#include "testsupport.h"
#include "tracvel.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

stWaveInfForPrint Record(short mode) {
  stWaveInfForPrint wave{};
  EXPECT_EQ(getWaveInfForPrint(mode, &wave), mode);
  return wave;
}

TEST(WavePrintTest, TextsAndGraphRecordsGoToTheModesRecord) {
  setWaveInfForPrintFileName(1, "trace.RTM");
  setWaveInfForPrintTimeStamp(1, "2024/05/01 10:00:00");
  setWaveInfForPrintMcnType(0, "RV-11");
  const int first[4] = {1, 2, 3, 4};
  setWaveInfForPrintGraph(1, "500[ms]", nullptr, first, nullptr);
  stWaveInfForPrint real = Record(1);
  EXPECT_STREQ(real.fileName, "trace.RTM");
  EXPECT_STREQ(real.timeStamp, "2024/05/01 10:00:00");
  EXPECT_STREQ(real.machineType, "");
  EXPECT_STREQ(real.graphTitle1, "500[ms]");
  EXPECT_EQ(+real.graphRecord1[3], 4);
  EXPECT_STREQ(Record(2).machineType, "RV-11");  // any mode but 1 is the historical record

  // A text longer than its field is cut to the field.
  const std::string longName(400, 'x');
  setWaveInfForPrintMcnType(0, longName.c_str());
  EXPECT_EQ(std::string(Record(0).machineType), longName.substr(0, 39));
}

TEST(WavePrintTest, LinesFromTheLanguageTexts) {
  testsupport::TestRegistry registry;
  setWaveInfForPrintTrgInf(1, 2, 1, 1, 1, 1, 3, 1, 150, "1500.0", "[r/min]");
  stWaveInfForPrint real = Record(1);
  EXPECT_STREQ(real.samplingLines[2], "Sampling-10ms");
  EXPECT_STREQ(real.triggerLines[2], "Trigger: Rising edge, level 150 (1500.0 [r/min])");
  EXPECT_EQ(real.flag, 1);

  setWaveInfForPrintTrgInf(1, 3, 1, 0, 1, 1, 9, 0, 0, "", "");
  setWaveInfForPrintTrgInf(0, 3, 1, 0, 1, 1, 9, 0, 0, "", "");
  EXPECT_STREQ(Record(1).samplingLines[3], "Sampling-50ms");
  EXPECT_STREQ(Record(0).samplingLines[3], "Sampling-5ms");
  EXPECT_EQ(Record(1).flag, 0);

  setWaveInfForPrintTrgInf(0, 4, 2, 1, 4, 0, 0, 0, 0, "", "");
  EXPECT_STREQ(Record(0).triggerLines[4], "High level");
  setWaveInfForPrintTrgInf(0, 4, 1, 1, 1, 2, 0, 0, 0, "", "");
  EXPECT_STREQ(Record(0).samplingLines[4], "Peak hold (maximum)");

  // Kind 3 empties the condition line and leaves the sampling line alone.
  setWaveInfForPrintTrgInf(1, 2, 3, 1, 1, 1, 0, 0, 0, "", "");
  real = Record(1);
  EXPECT_STREQ(real.triggerLines[2], "");
  EXPECT_STREQ(real.samplingLines[2], "Sampling-10ms");
}

TEST(WavePrintTest, LineNumbersOutsideTheRecordAreIgnored) {
  testsupport::TestRegistry registry;
  const stWaveInfForPrint before = Record(1);
  setWaveInfForPrintTrgInf(1, 8, 1, 1, 1, 1, 0, 1, 1, "2", "3");
  setWaveInfForPrintTrgInf(1, -1, 3, 1, 1, 1, 0, 1, 1, "2", "3");
  const stWaveInfForPrint after = Record(1);
  EXPECT_EQ(std::string(after.samplingLines[7]), std::string(before.samplingLines[7]));
  EXPECT_EQ(after.flag, 1);
}

}  // namespace
