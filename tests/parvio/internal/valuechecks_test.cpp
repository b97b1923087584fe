/*
 * Checks CheckWrite's refusals and the deferred header update on a set of six hand-built entries.
 * The group, write class and protect flag of these entries decide each expected result.
 */
#include "valuechecks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "parvio/funcnames.h"
#include "parvio/valuechange.h"

namespace {

using namespace parvio;

class ValueChecksTest : public ::testing::Test {
 protected:
  ValueChecksTest() {
    set->setType = kParaSetTypeRavo;
    Add("F07", 0, 0, 0);
    Add("H43", 4, 0, 1);
    Add("u97", 250, 1, 0);
    Add("S06", 7, 0, 0);
    Add("H99", 4, 0, 0);
    Add("u96", 250, 1, 0);
  }
  ~ValueChecksTest() override { DeleteParaSet(set); }
  // Every entry gets limit 65535 and attribute 1. CheckWrite's last argument counts entries from
  // 1, so 5 is H99 at entries[4] and 7 is past the six entries.
  void Add(const char* name, int group, int writeClass, int protect) {
    stParaEntry& e = set->entries[set->entryCount++];
    std::strcpy(e.name, name);
    e.groupNo = group;
    e.writeClass = static_cast<int16_t>(writeClass);
    e.protect = static_cast<BYTE>(protect);
    e.maxValue = 65535;
    e.attribute = 1;
  }
  stParaSet* set = NewParaSet();
};

TEST_F(ValueChecksTest, WriteCheckByModeClassAndGroup) {
  EXPECT_EQ(CheckWrite(*set, 1, 1, 1), 0);
  EXPECT_EQ(CheckWrite(*set, 0, 1, 2), -41);
  EXPECT_EQ(CheckWrite(*set, 1, 1, 3), -63);  // write class 1
  EXPECT_EQ(CheckWrite(*set, 1, 0, 3), 0);
  EXPECT_EQ(CheckWrite(*set, 0, 2, 3), 0);    // only writes are refused
  EXPECT_EQ(CheckWrite(*set, 1, 2, 4), -63);  // group S
  EXPECT_EQ(CheckWrite(*set, 1, 0, 5), -63);  // H99 at 0, in every mode
  set->entries[4].value = 1;
  EXPECT_EQ(CheckWrite(*set, 1, 0, 5), 0);
  EXPECT_EQ(CheckWrite(*set, 1, 1, 7), -1);
  // With setType no longer kParaSetTypeRavo, a write call on H43, whose protect is 1, returns 0.
  set->setType = 0;
  EXPECT_EQ(CheckWrite(*set, 1, 1, 2), 0);
}

TEST_F(ValueChecksTest, DeferredHeaderUpdate) {
  SetDeferHeaderUpdate(true);
  EXPECT_EQ(srvPrd_Para_Dat_Chg(set, 6, 0xE034 & 0xFFF0), 0);  // voltage class 0 unchanged
  EXPECT_EQ(set->typeWord, 0);
  SetDeferHeaderUpdate(false);
  // While the update was deferred, the change to u96 (entry 6) left typeWord at 0. This change to
  // F07 then sets it to 0xE, the top four bits of the 0xE030 stored in u96.
  EXPECT_EQ(srvPrd_Para_Dat_Chg(set, 1, 5), 0);
  EXPECT_EQ(set->typeWord, 0xE);
}

}  // namespace
