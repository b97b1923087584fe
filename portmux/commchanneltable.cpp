/*
 * Keeps the process's channel slots and implements the four C exports on them. Open parses the
 * open text, then either reuses the slot whose port key and station match or takes the first free
 * slot and creates a channel of the port's kind. Only the slot's first user opens the channel;
 * each later Open raises the use count and returns the same handle. Close lowers the count and
 * closes the channel only with its last user. Send and GetMethod address slots by that handle.
 */
#include "commchanneltable.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "opentext.h"
#include "paths.h"
#include "portmux.h"
#include "profile.h"
#include "rssystemcom.h"

namespace portmux {

void CommChannelSlot::Clear() {
  channel.reset();
  useCount = 0;
  kind = kKindNone;
  portKey[0] = '\0';
  number = 0;
}

CCommChannelTable::CCommChannelTable() {
  // A failed allocation leaves m_slots null instead of throwing while the static table is built.
  m_slots.reset(new (std::nothrow) CommChannelSlot[kPortmuxSlotCount]);
  // Without slots every call fails as with a bad handle.
  m_slotCount = m_slots ? kPortmuxSlotCount : 0;
}

CCommChannelTable::~CCommChannelTable() {
  std::lock_guard lock(m_tableLock);
  for (int i = 0; i < m_slotCount; ++i) m_slots[i].Clear();
}

std::string CCommChannelTable::ProgramFolder() const { return platform::ProgramFolder(); }

int CCommChannelTable::KindOfPort(const std::string& portKey) const {
  std::string value = platform::Profile::GetString(platform::NativePath(ProgramFolder() + kSettingsFile),
                                                   kSettingsSection, portKey, "");
  value = value.substr(0, kPortKeySize - 1);
  if (value == "RS232C") return kKindRs232c;
  if (value == "RS485") return kKindRs485;
  // USB needs no settings entry: key "USB" with no value is the USB kind. Any value other than the
  // two serial names gives none.
  if (value.empty() && portKey == "USB") return kKindUsb;
  return kKindNone;
}

std::unique_ptr<CCommChannel> CCommChannelTable::CreateChannel(int kind) {
  switch (kind) {
    case kKindRs232c: return std::unique_ptr<CCommChannel>(new (std::nothrow) CRS232CCom(this));
    case kKindRs485: return std::unique_ptr<CCommChannel>(new (std::nothrow) CRS485Com(this));
    case kKindUsb: return std::unique_ptr<CCommChannel>(new (std::nothrow) CUSBCom(this));
    default: return nullptr;
  }
}

bool CCommChannelTable::ValidHandle(int handle) const {
  // A handle is valid only while its slot holds a channel with at least one user.
  return handle >= 0 && handle < m_slotCount && m_slots[handle].channel && m_slots[handle].useCount > 0;
}

int CCommChannelTable::Open(const char* openText, int* handle) {
  std::lock_guard lock(m_tableLock);
  if (handle) *handle = -1;
  std::optional<OpenText> text = ParseOpenText(openText);
  if (!text || !handle) return 1;

  int index = -1;
  for (int i = 0; i < m_slotCount && index < 0; ++i)
    if (m_slots[i].channel && text->portKey == m_slots[i].portKey && text->station == m_slots[i].number) index = i;
  if (index < 0) {
    for (int i = 0; i < m_slotCount && index < 0; ++i)
      if (!m_slots[i].channel) index = i;
    if (index < 0) return 1;
    CommChannelSlot& slot = m_slots[index];
    slot.Clear();
    const int kind = KindOfPort(text->portKey);
    std::unique_ptr<CCommChannel> channel = CreateChannel(kind);
    // An unknown kind or a failed allocation leaves the slot free.
    if (!channel) return 1;
    slot.channel = std::move(channel);
    std::snprintf(slot.portKey, sizeof slot.portKey, "%s", text->portKey.c_str());
    slot.kind = kind;
    slot.number = text->station;
  }

  CommChannelSlot& slot = m_slots[index];
  // Later users share the channel as the first open set it up; their own baud, retries and
  // time-out are not passed on.
  if (slot.useCount == 0) {
    int status = slot.channel->Open(openText);
    if (status != 0) {
      // The slot is freed again and the channel's status (4 for already connected, for example) is
      // returned, with *handle still -1.
      slot.Clear();
      return status;
    }
  }
  *handle = index;
  ++slot.useCount;
  return 0;
}

int CCommChannelTable::Close(int handle) {
  std::lock_guard lock(m_tableLock);
  if (handle < 0 || handle >= m_slotCount || !m_slots[handle].channel) return 1;
  CommChannelSlot& slot = m_slots[handle];
  // While other users remain, this only drops one and returns 1 without asking the channel.
  if (slot.useCount > 1) {
    --slot.useCount;
    return 1;
  }
  // The slot is freed whatever the channel's Close returned, so the handle is invalid from here
  // on.
  int result = slot.useCount == 1 ? slot.channel->Close() : 1;
  slot.Clear();
  return result;
}

int CCommChannelTable::Send(int handle, int station, const uint8_t* request, int length, uint8_t* reply,
                            int* replyLength, int* checkMode) {
  std::lock_guard lock(m_tableLock);
  if (!ValidHandle(handle)) return 1;
  // The table lock is held through the whole exchange, so a send on one handle waits for any
  // exchange on another.
  return m_slots[handle].channel->Transmit(station, request, length, reply, replyLength, checkMode);
}

int CCommChannelTable::GetMethod(int handle, int* kind) const {
  // Takes no lock. A free slot has kind 0 and gives 1, as does a null kind pointer.
  if (handle < 0 || handle >= m_slotCount) return 1;
  const int k = m_slots[handle].kind.load();
  if (k == kKindNone || !kind) return 1;
  *kind = k;
  return 0;
}

namespace {
// Built with the library's static objects, before any export can be called.
CCommChannelTable g_channelTable;
}  // namespace

CCommChannelTable& ChannelTable() { return g_channelTable; }

}  // namespace portmux

// ---- exports -------------------------------------------------------------------

extern "C" {

TAVREL_EXPORT int CommOpen(const char* openText, int* handle) {
  return portmux::ChannelTable().Open(openText, handle);
}

TAVREL_EXPORT int CommSend(int handle, int station, const unsigned char* request, int length, unsigned char* reply,
                           int* replyLength, int* checkMode) {
  return portmux::ChannelTable().Send(handle, station, request, length, reply, replyLength, checkMode);
}

TAVREL_EXPORT int CommClose(int handle) { return portmux::ChannelTable().Close(handle); }

TAVREL_EXPORT int GetCommMethod(int handle, int* kind) { return portmux::ChannelTable().GetMethod(handle, kind); }

}  // extern "C"
