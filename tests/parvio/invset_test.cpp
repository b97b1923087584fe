/*
 * Checks the serial settings file INV.SET in a test registry's settings folder. srvPrd_Set_Rd
 * fills defaults, then parses the file's last line, keeping retries and time-outs in range.
 * srvPrd_SetOnc_Wt reads the file, then rewrites it as three lines, keeping the first line, the
 * name and the spare values it found. Both return -3 for a missing file or one past
 * kSettingsFileLimit, and -1 without a settings folder. The writer still writes after a missing
 * file but leaves a too-large one untouched.
 */
#include "parvio/invset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "registry.h"
#include "testsupport.h"
#include "textfile.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

const char* const kHeading =
    "Serial settings: name / port / baud rate / retries / time-out / spare 1 to 4 / flow control / USB";

// Builds a value of kind 4 whose four spares stay zero.
stInvSet Settings(int port, int baud, int retries, int timeout, int flow = 0, int usb = 0) {
  stInvSet s{};
  s.kind = 4;
  s.portIndex = port;
  s.baudIndex = baud;
  s.retries = retries;
  s.timeout = timeout;
  s.flowControl = flow;
  s.usb = usb;
  return s;
}

// These are the values a failed read leaves: port 0 (COM1), baud index 2 (written as 9600), 5
// retries and a time-out field of 2.
void ExpectDefaults(const stInvSet& s) {
  EXPECT_EQ(s.kind, 4);
  EXPECT_EQ(s.portIndex, 0);
  EXPECT_EQ(s.baudIndex, 2);
  EXPECT_EQ(s.retries, 5);
  EXPECT_EQ(s.timeout, 2);
  EXPECT_EQ(s.spare1 | s.spare2 | s.spare3 | s.spare4 | s.flowControl | s.usb, 0);
}

class InvSetTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  std::string file = registry.settingsFolder() + "INV.SET";

  std::vector<std::string> Lines() { return platform::SplitLines(ReadFile(file)); }
  stInvSet Read() {
    stInvSet s{};
    EXPECT_EQ(srvPrd_Set_Rd(&s), 0);
    return s;
  }
};

TEST_F(InvSetTest, NewFileGetsTheHeadingsAndTheSettingsLine) {
  stInvSet s{};
  EXPECT_EQ(srvPrd_Set_Rd(&s), -3);
  ExpectDefaults(s);

  stInvSet written = Settings(0, 2, 5, 500);
  written.spare1 = 9;  // the caller's spare values are not written
  EXPECT_EQ(srvPrd_SetOnc_Wt(&written), -3);  // there was no file to read
  std::string text = ReadFile(file);
  // The settings line has an empty name before its comma, then COM1, 9600, 5 retries, 500ms, and
  // spare 1 to 4, flow control and USB all 0.
  EXPECT_EQ(text, std::string(kHeading) + "\r\n" + kHeading + "\r\n, COM1,9600,5,500ms,0,0,0,0,0,0\r\n");
  stInvSet back = Read();
  EXPECT_EQ(back.timeout, 500);
  EXPECT_EQ(back.spare1, 0);
}

// Baud indices 0 to 4 write 2400 to 38400. A port or baud index out of range writes COM1 or 38400
// and reads back as 0 or 4. Time-outs under 1000 ms are written in ms, others in seconds with one
// decimal, so 1550 writes 1.5s and reads back 1500.
TEST_F(InvSetTest, WrittenFieldsAndTheirReadBack) {
  struct Case {
    stInvSet settings;
    const char* line;
    int port, baud, timeout;
  } cases[] = {
      {Settings(0, 0, 3, 999), ", COM1,2400,3,999ms,0,0,0,0,0,0", 0, 0, 999},
      {Settings(1, 1, 3, 1000), ", COM2,4800,3,1.0s,0,0,0,0,0,0", 1, 1, 1000},
      {Settings(254, 3, 3, 1550), ", COM255,19200,3,1.5s,0,0,0,0,0,0", 254, 3, 1500},
      {Settings(300, 7, 3, 60000), ", COM1,38400,3,60.0s,0,0,0,0,0,0", 0, 4, 60000},
      {Settings(-1, 4, 3, 2300, 1, 1), ", COM1,38400,3,2.3s,0,0,0,0,1,1", 0, 4, 2300},
      {Settings(2, 2, 0, 4700, 2), ", COM3,9600,0,4.7s,0,0,0,0,2,0", 2, 2, 4700},
  };
  for (const Case& c : cases) {
    // The return is not checked. Each write replaces the whole file, so it stays three lines.
    srvPrd_SetOnc_Wt(&c.settings);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[2], c.line);
    stInvSet back = Read();
    EXPECT_EQ(back.portIndex, c.port) << c.line;
    EXPECT_EQ(back.baudIndex, c.baud) << c.line;
    EXPECT_EQ(back.timeout, c.timeout) << c.line;
    EXPECT_EQ(back.flowControl, c.settings.flowControl) << c.line;
    EXPECT_EQ(back.usb, c.settings.usb) << c.line;
  }
}

// Time-out texts as a person may type them: seconds are read digit by digit
// so that every tenth comes back exactly.
TEST_F(InvSetTest, TimeoutTextsReadBackExactly) {
  struct Case {
    const char* text;
    int ms;
  } cases[] = {{"1.5s", 1500}, {"2.3s", 2300}, {"4.35s", 4350}, {"0.1s", 100}, {"9.9s", 9900},
               {"8.7s", 8700}, {"500ms", 500}, {"12", 12000}, {"1.0009s", 1000}};
  // A bare number counts as seconds, so 12 gives 12000. Digits finer than a millisecond are
  // dropped: 4.35s gives 4350, but 1.0009s gives 1000.
  for (const Case& c : cases) {
    WriteFile(file, std::string("h1\r\nh2\r\nname, COM1,9600,5,") + c.text + ",0,0,0,0,0,0\r\n");
    EXPECT_EQ(Read().timeout, c.ms) << c.text;
  }
  // Each tenth from 1.0s to 60.0s must read back as a hundred times that count of tenths, e.g.
  // 4.5s gives 4500.
  for (int tenths = 10; tenths <= 600; ++tenths) {
    WriteFile(file, "h1\r\nh2\r\nname, COM1,9600,5," + std::to_string(tenths / 10) + "." +
                        std::to_string(tenths % 10) + "s,0,0,0,0,0,0\r\n");
    ASSERT_EQ(Read().timeout, tenths * 100) << tenths;
  }
}

// Retries and time-outs outside what the communication settings offer (0 to
// 10, 100 ms to 60 s) come back as the nearest value they offer.
TEST_F(InvSetTest, RetriesAndTimeOutsAreKeptToTheDialogsRanges) {
  struct Case {
    const char* retries;
    const char* timeout;
    int expectedRetries, expectedMs;
  } cases[] = {
      {"-5", "-0.5s", 0, 100},
      {"1000", "2147483647ms", 10, 60000},
      {"99999999999", "99999999999s", 10, 60000},
      {"0", "0ms", 0, 100},
      {"10", "60.0s", 10, 60000},
      {"3", "61s", 3, 60000},
  };
  // Numbers too large for an int clamp to the top of the range. Both 0ms and -0.5s give the 100 ms
  // floor.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.retries) + " " + c.timeout);
    WriteFile(file, std::string("h1\r\nh2\r\nname, COM1,9600,") + c.retries + "," + c.timeout + ",0,0,0,0,0,0\r\n");
    const stInvSet s = Read();
    EXPECT_EQ(s.retries, c.expectedRetries);
    EXPECT_EQ(s.timeout, c.expectedMs);
  }
}

// Serial settings larger than a settings file may be are not read (the
// defaults apply) and not written over.
TEST_F(InvSetTest, AFileTooLargeIsNeitherReadNorReplaced) {
  WriteFile(file, "h1\r\nh2\r\nname, COM3,19200,2,1.5s,0,0,0,0,1,0\r\n");
  // One byte past the limit is enough for both calls to refuse the file.
  std::filesystem::resize_file(file, platform::kSettingsFileLimit + 1);
  stInvSet s{};
  EXPECT_EQ(srvPrd_Set_Rd(&s), -3);
  ExpectDefaults(s);
  const stInvSet written = Settings(1, 1, 1, 500);
  EXPECT_EQ(srvPrd_SetOnc_Wt(&written), -3);
  EXPECT_EQ(std::filesystem::file_size(file), platform::kSettingsFileLimit + 1);
  EXPECT_EQ(ReadFile(file).substr(0, 6), "h1\r\nh2");
}

TEST_F(InvSetTest, WritingKeepsTheFirstLineNameAndSpareValues) {
  WriteFile(file, "edited by hand\nold heading\nMy link, COM4,19200,2,300ms,11,12,13,14,0,0\n");
  stInvSet s = Settings(0, 2, 5, 700, 1);
  s.spare1 = s.spare2 = s.spare3 = s.spare4 = 99;
  // Only the second line becomes the heading. The name and spares 11 to 14 come from the file, and
  // the caller's 99s are dropped. Port, baud, retries, time-out and flow control come from the
  // caller.
  EXPECT_EQ(srvPrd_SetOnc_Wt(&s), 0);
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "edited by hand");
  EXPECT_EQ(lines[1], kHeading);
  EXPECT_EQ(lines[2], "My link, COM1,9600,5,700ms,11,12,13,14,1,0");
  stInvSet back = Read();
  EXPECT_EQ(back.spare4, 14);
  EXPECT_EQ(back.flowControl, 1);
}

TEST_F(InvSetTest, ShortAndOddFiles) {
  // Only the last line read is parsed: a file cut after its heading gives
  // the defaults, because the heading supplies no field.
  WriteFile(file, std::string(kHeading) + "\r\n" + kHeading + "\r\n");
  ExpectDefaults(Read());

  WriteFile(file, "only, COM3,4800,1,3s,1,2,3,4,1,1\r\n");
  stInvSet one = Read();
  EXPECT_EQ(one.portIndex, 2);
  EXPECT_EQ(one.baudIndex, 1);
  EXPECT_EQ(one.timeout, 3000);
  EXPECT_EQ(one.usb, 1);

  // Unknown baud and port texts keep the defaults; further fields are ignored.
  WriteFile(file, "a\nb\nx, TTY1,1200,7,100ms,0,0,0,0,0,0,55,66\n");
  stInvSet odd = Read();
  EXPECT_EQ(odd.portIndex, 0);
  EXPECT_EQ(odd.baudIndex, 2);
  EXPECT_EQ(odd.retries, 7);
  EXPECT_EQ(odd.timeout, 100);

  // "COM" without a number gives port index -1, not the default 0.
  WriteFile(file, "a\nb\nx, COM,9600\n");
  EXPECT_EQ(Read().portIndex, -1);
}

TEST(InvSetWithoutSettings, NoSettingsFolderGivesMinus1AndDefaults) {
  stInvSet s{};
  s.retries = 77;
  // With no settings folder, both calls return -1, and the read still replaces the caller's 77
  // retries with the defaults.
  EXPECT_EQ(srvPrd_Set_Rd(&s), -1);
  ExpectDefaults(s);
  stInvSet w = Settings(0, 2, 5, 500);
  EXPECT_EQ(srvPrd_SetOnc_Wt(&w), -1);
}

TEST_F(InvSetTest, WithoutLanguageModuleTheFileStillHasThreeLines) {
  platform::Registry::WriteNumber(platform::kProgramKey, "Country", 0);
  stInvSet s = Settings(1, 3, 2, 1200);
  srvPrd_SetOnc_Wt(&s);
  ASSERT_EQ(Lines().size(), 3u);
  stInvSet back = Read();
  EXPECT_EQ(back.portIndex, 1);
  EXPECT_EQ(back.timeout, 1200);
}

}  // namespace
