#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "paramtestutil.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using namespace paramtest;

// A small set of codes with the checks' special cases.
class ValueChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Def steps = Code("F09", 0, 10, "1", "0", "15");
    Def notSet = Code("H06", 4, 1, "32767", "0", "100");
    notSet.cancel = 1;
    Def zeroOk = Code("H07", 4, 1, "5", "5", "10");
    zeroOk.cancel = 2;
    Def locked = Code("H43", 4, 1, "0", "0", "65535");
    locked.protect = 1;
    Def u96 = Code("u96", 250, 14, "57396", "0", "65535");
    u96.hexType = 1;
    Def u98 = Code("u98", 250, 28, "16", "0", "99");
    Def u97 = Code("u97", 250, 1, "0", "0", "5");
    u97.variants = {"0", "1", "2", "3", "4", "5"};
    Def f07 = Code("F07", 0, 5, "1.80", "0.00", "99.99");
    f07.variants = {"1.80", "1.50", "2.00", "2.00", "1.80", "1.80"};
    Def p02 = Code("P02", 3, 19, "18.5", "0.1", "55.0");
    Def f05 = Code("F05", 0, 1, "400", "160", "500");
    path = dir.file("fnc_vx3t_1203z.csv");
    testsupport::WriteFile(path, Definition({steps, notSet, zeroOk, locked, u96, u98, u97, f07, p02, f05}));
    ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, path.c_str()), 0);
    std::strcpy(set->modelName, "RAVO");
    ASSERT_EQ(srvPrd_Sys_Dat_Chg(set.get()), 0);
  }
  int Change(const char* name, double value) { return srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), name), value); }

  testsupport::TempDir dir;
  std::string path;
  SetPtr set = NewSet();
};

TEST_F(ValueChangeTest, RangeAndValueChecks) {
  struct {
    const char* name;
    double value;
    int status;
  } cases[] = {
      {"F09", 0.75, 0}, {"F09", 15, 0}, {"F09", 0.5, -15}, {"F09", 2.5, -15}, {"F09", 16, -15},
      {"H07", 0, 0},    {"H07", 4, -15}, {"H07", 7, 0},     {"F07", 100, -15}, {"F07", -0.01, -15},
      {"H43", 1, -41},
  };
  for (const auto& c : cases) EXPECT_EQ(Change(c.name, c.value), c.status) << c.name << " " << c.value;
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 1.80);  // refused values leave the entry alone
  EXPECT_EQ(srvPrd_Para_Dat_Chg(set.get(), 0, 1), -1);
  EXPECT_EQ(srvPrd_Para_Dat_Chg(set.get(), set->entryCount + 1, 1), -1);
}

TEST_F(ValueChangeTest, NotSetValue) {
  stParaEntry& h06 = Entry(*set, "H06");
  h06.value = h06.referenceValue = 50;
  EXPECT_EQ(Change("H06", 999), 0);
  EXPECT_DOUBLE_EQ(h06.value, kValueNotSet);
  EXPECT_DOUBLE_EQ(h06.referenceValue, kValueNotSet);
  EXPECT_EQ(+h06.changed, 0);
  EXPECT_EQ(Change("H06", 60), 0);
  EXPECT_EQ(+h06.changed, 1);
  EXPECT_EQ(Change("H06", 32767.0), 0);
  EXPECT_EQ(Change("H06", 1000), -15);
}

TEST_F(ValueChangeTest, ChangedFlagAndFactorySetting) {
  EXPECT_EQ(Change("F07", 2.5), 0);
  EXPECT_EQ(+Entry(*set, "F07").changed, 1);
  EXPECT_EQ(Change("F07", 1.8), 0);
  EXPECT_EQ(+Entry(*set, "F07").changed, 0);
  Entry(*set, "F07").status = -74;
  Entry(*set, "F07").value = 3;
  EXPECT_EQ(srvPrd_Para_Dat_Init(set.get(), srvPrd_Func_Get(set.get(), "F07")), 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 1.8);
  EXPECT_EQ(+Entry(*set, "F07").changed, 1);
  EXPECT_EQ(+Entry(*set, "F07").status, 0);
  EXPECT_EQ(srvPrd_Para_Dat_Init(set.get(), srvPrd_Func_Get(set.get(), "H43")), -41);
}

TEST_F(ValueChangeTest, EditCheckAppliesToElevatorSetsOnly) {
  int h43 = srvPrd_Func_Get(set.get(), "H43");
  EXPECT_EQ(srvPrd_Fnc_Chk(set.get(), h43), -41);
  EXPECT_EQ(srvPrd_Fnc_Chk(set.get(), 1), 0);
  set->setType = 0;
  EXPECT_EQ(srvPrd_Fnc_Chk(set.get(), h43), 0);
  EXPECT_EQ(Change("H43", 7), 0);
  EXPECT_EQ(srvPrd_Fnc_Chk(set.get(), 0), -1);
}

TEST_F(ValueChangeTest, VariantCapacityAndVoltage) {
  EXPECT_EQ(Change("u97", 2), 0);
  EXPECT_EQ(set->u97Value, 2);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 2.00);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").factoryDefault, 2.00);

  // u98 16 -> 15: the model tables give the capacity's settings.
  EXPECT_EQ(set->capacityCode, 16);
  EXPECT_EQ(Change("u98", 15), 0);
  EXPECT_EQ(set->capacityCode, 15);
  EXPECT_DOUBLE_EQ(Entry(*set, "P02").value, 15.0);
  // A capacity the model forbids for the voltage is refused.
  EXPECT_EQ(Change("u98", 8), -15);
  EXPECT_EQ(set->capacityCode, 15);
  EXPECT_DOUBLE_EQ(Entry(*set, "u98").value, 15);

  // u96 with voltage class 2: the 200 V class has no 22 kW (capacity 17).
  EXPECT_EQ(Change("u98", 17), 0);
  EXPECT_EQ(Change("u96", 0xE032), -15);
  EXPECT_EQ(set->voltageCode, 4);
  EXPECT_EQ(Change("u98", 15), 0);
  EXPECT_EQ(Change("u96", 0xE032), 0);
  EXPECT_EQ(set->voltageCode, 2);
  EXPECT_EQ(set->typeWord, 0xE);
  EXPECT_DOUBLE_EQ(Entry(*set, "F05").value, 200);
}

TEST_F(ValueChangeTest, HeaderWordsFromU96AndU98) {
  Entry(*set, "u96").value = 0x4012;
  Entry(*set, "u98").value = 20.7;
  EXPECT_EQ(srvPrd_Sys_Dat_Chg(set.get()), 0);
  EXPECT_EQ(set->typeWord, 4);
  EXPECT_EQ(set->voltageCode, 2);
  EXPECT_EQ(set->capacityCode, 20);
}

// Speed codes follow the speed unit and the codes it is based on.
class SpeedUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Def c21 = Code("C21", 2, 1, "0", "0", "2");
    Def f03 = Code("F03", 0, 37, "1800", "150", "3600");
    Def p01 = Code("P01", 3, 1, "4", "2", "100");
    Def l31 = Code("L31", 9, 3, "90", "1", "999.9");
    Def c11 = Code("C11", 2, 37, "1800", "0", "3600");
    c11.variants = {"1800", "1500", "1200", "1800", "0", "1800"};
    Def c04 = Code("C04", 2, 37, "0.1", "0", "3600");
    Def c05 = Code("C05", 2, 37, "100", "0", "3600");
    c05.protect = 1;
    Def k21 = Code("K21", 253, 37, "100", "0", "3600");
    Def e31 = Code("E31", 1, 1, "1500", "0", "3600");
    testsupport::WriteFile(dir.file("speed.csv"), Definition({c21, f03, p01, l31, c11, c04, c05, k21, e31}));
    ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, dir.file("speed.csv").c_str()), 0);
  }
  int Change(const char* name, double value) { return srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), name), value); }

  testsupport::TempDir dir;
  SetPtr set = NewSet();
};

TEST_F(SpeedUnitTest, RevolutionsToMetresPerMinute) {
  ASSERT_EQ(Change("C21", 1), 0);
  const stParaEntry& c11 = Entry(*set, "C11");
  EXPECT_DOUBLE_EQ(c11.value, 90.0);  // 1800 x 90 / 1800
  EXPECT_DOUBLE_EQ(c11.maxValue, 180.0);
  EXPECT_DOUBLE_EQ(c11.factoryDefault, 90.0);
  EXPECT_DOUBLE_EQ(c11.variantDefaults[0], 1800.0);  // variant 0 is never rescaled
  EXPECT_DOUBLE_EQ(c11.variantDefaults[1], 75.0);
  EXPECT_DOUBLE_EQ(c11.variantDefaults[4], 0.0);  // 0 stays 0
  EXPECT_STREQ(c11.unit, "m/min");
  // 0.1 x 0.05 = 0.005 is below one step (0.01) and becomes one step.
  EXPECT_DOUBLE_EQ(Entry(*set, "C04").value, 0.01);
  // F03, a protected code, K21 and codes of other formats stay.
  EXPECT_DOUBLE_EQ(Entry(*set, "F03").value, 1800.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "C05").value, 100.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "K21").value, 100.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "E31").value, 1500.0);
  EXPECT_STREQ(Entry(*set, "C05").unit, "-");

  // And on to Hz: f x p / (l x 120).
  ASSERT_EQ(Change("C21", 2), 0);
  EXPECT_NEAR(c11.value, 60.0, 1e-9);
  EXPECT_STREQ(c11.unit, "Hz");
  // Setting the same unit again changes nothing.
  ASSERT_EQ(Change("C21", 2), 0);
  EXPECT_NEAR(c11.value, 60.0, 1e-9);
}

TEST_F(SpeedUnitTest, BaseCodesRescaleInTheirUnit) {
  ASSERT_EQ(Change("P01", 2), 0);  // r/min: every speed code, F03 too, by old / new poles
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 3600.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "F03").value, 3600.0);
  ASSERT_EQ(Change("C21", 1), 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 90.0);
  ASSERT_EQ(Change("L31", 45), 0);  // m/min: by new / old L31
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 45.0);
  ASSERT_EQ(Change("F03", 900), 0);  // m/min: by old / new F03
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 180.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "F03").value, 900.0);
  ASSERT_EQ(Change("P01", 4), 0);  // not r/min: F03 alone
  EXPECT_DOUBLE_EQ(Entry(*set, "F03").value, 450.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 180.0);
}

// A speed unit that is no whole number (no number, or beyond any) is no
// unit the speed codes know: nothing is rescaled.
TEST_F(SpeedUnitTest, UnitsOfAnySizeRescaleNothing) {
  const int c21 = srvPrd_Func_Get(set.get(), "C21");
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double odd : {nan, inf, -inf, 1e308, -1e308}) {
    SCOPED_TRACE(odd);
    Entry(*set, "C21").value = odd;
    EXPECT_EQ(srvPrd_Func_Disp_RangeChg(set.get(), c21, 0.0), 0);
    EXPECT_EQ(double{Entry(*set, "C11").value}, 1800.0);
    Entry(*set, "C21").value = 2;
    if (!std::isnan(odd)) { EXPECT_EQ(srvPrd_Func_Disp_RangeChg(set.get(), c21, odd), 0); }
    EXPECT_EQ(double{Entry(*set, "C11").value}, 1800.0);
  }
}

TEST_F(SpeedUnitTest, ZeroDivisorChangesNothing) {
  Entry(*set, "L31").value = 0;
  ASSERT_EQ(Change("C21", 1), 0);  // l / f with l = 0 is fine: everything becomes 0 ...
  Entry(*set, "C11").value = 5;
  ASSERT_EQ(Change("C21", 0), 0);  // ... but f / l would divide by 0 and is skipped
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 5.0);
  EXPECT_STREQ(Entry(*set, "C11").unit, "m/min");
}

}  // namespace
