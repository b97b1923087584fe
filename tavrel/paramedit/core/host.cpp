/*
 * Keeps one shared Host that InstallHost overwrites. Each accessor calls the matching installed
 * function when it is set and otherwise falls back to a default: country texts, the Ravo file
 * type, no work buffer, concealment off, or a plain thread for transfers.
 */
#include "paramedit/core/host.h"

#include <mutex>
#include <thread>

#include "countryinfo.h"
#include "parvio/paraset.h"

namespace paramedit {

namespace {
Host& HostStorage() {
  static Host host;
  return host;
}

std::string CountryText(uint32_t textId) {
  static std::mutex mutex;
  static CCountryInfo country;
  // The one country-text loader is shared by every caller, so the lock serializes its LoadText
  // calls.
  std::lock_guard<std::mutex> lock(mutex);
  return country.LoadText(textId);
}
}  // namespace

Host& InstalledHost() { return HostStorage(); }
void InstallHost(const Host& host) { HostStorage() = host; }

std::string Text(uint32_t textId) {
  const Host& h = HostStorage();
  return h.text ? h.text(textId) : CountryText(textId);
}

int CurrentFileType() {
  const Host& h = HostStorage();
  return h.fileType ? h.fileType() : kParaSetTypeRavo;
}

void* AppWorkBuffer() {
  const Host& h = HostStorage();
  return h.workBuffer ? h.workBuffer() : nullptr;
}

bool ConcealLevel1() {
  const Host& h = HostStorage();
  return h.concealLevel1 && h.concealLevel1();
}

bool ConcealLevel2() {
  const Host& h = HostStorage();
  return h.concealLevel2 && h.concealLevel2();
}

void RunTransfer(const TransferJob& job) {
  const Host& h = HostStorage();
  if (h.runTransfer) {
    h.runTransfer(job);
    return;
  }
  std::thread worker(job.work);
  // The thread is joined at once, so the caller blocks until the work ends and progress is never
  // asked for.
  worker.join();
}

}  // namespace paramedit
