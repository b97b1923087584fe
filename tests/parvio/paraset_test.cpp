/*
 * Checks the layout and the basic accessors of the parameter set. The first test uses offsets, and
 * an overwrite of the last entry with 0xFF bytes, to prove that the entries end exactly where
 * workBuffer begins and that NewParaSet returns storage aligned to kParaSetAlignment. The second
 * test copies one set into another and compares them byte for byte. It then checks that
 * ParaSetEntry takes one-based indices from 1 to entryCount only, and tries the abort-code and
 * progress setters.
 */
#include "parvio/paraset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using SetPtr = std::unique_ptr<stParaSet, void (*)(stParaSet*)>;

TEST(ParaSetTest, LastEntryEndsRightBeforeTheWorkBuffer) {
  EXPECT_EQ(offsetof(stParaSet, entries) + kParaEntryMax * sizeof(stParaEntry), offsetof(stParaSet, workBuffer));
  SetPtr set(NewParaSet(), DeleteParaSet);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(set.get()) % kParaSetAlignment, 0u);
  set->workBuffer = reinterpret_cast<BYTE*>(0x1234);
  std::memset(&set->entries[kParaEntryMax - 1], 0xFF, sizeof(stParaEntry));
  EXPECT_EQ(+set->workBuffer, reinterpret_cast<BYTE*>(0x1234));
}

TEST(ParaSetTest, CopyTakesEveryByteAndEntryAccessChecksTheIndex) {
  SetPtr a(NewParaSet(), DeleteParaSet), b(NewParaSet(), DeleteParaSet);
  a->entryCount = 2;
  std::strcpy(a->entries[1].name, "F03");
  a->entries[1].value = 50.5;
  std::strcpy(a->comment, "note");
  srvPrd_Parameter_Copy(a.get(), b.get());
  EXPECT_EQ(std::memcmp(a.get(), b.get(), sizeof(stParaSet)), 0);
  EXPECT_EQ(+ParaSetEntry(b.get(), 2)->value, 50.5);
  EXPECT_EQ(ParaSetEntry(b.get(), 0), nullptr);
  EXPECT_EQ(ParaSetEntry(b.get(), 3), nullptr);
  ParaSetSetAbortCode(b.get(), -31);
  EXPECT_EQ(+b->abortCode, -31);
  ParaSetSetProgressDone(b.get(), 7);
  EXPECT_EQ(ParaSetProgressDone(b.get()), 7);
}

}  // namespace
