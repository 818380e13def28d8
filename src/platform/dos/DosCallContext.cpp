/*
 * Gathers device errors while a call runs and tells the handler once, at its end. fail and
 * injectedFault only raise a flag; finish turns it into the handler's call and Failed, whatever
 * result the later steps gave. The names of the last directory read are kept here too, and lookUp
 * reuses them while they are valid and belong to the directory asked for.
 */
#include "platform/dos/DosCallContext.h"

#include <cerrno>

#include "platform/dos/DosName.h"
#include "platform/dos/HostBeneath.h"

bool isDeviceErrno(int error) {
  switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EACCES:
    case EPERM:
      return true;
    default:
      return false;
  }
}

DosError DosCallContext::fail(int error, DosError ordinary) {
  if (!isDeviceErrno(error)) return ordinary;
  deviceErrorMet_ = true;
  return DosError::Failed;
}

bool DosCallContext::injectedFault(const std::string& hostPath) {
  if (!injector_ || !injector_(hostPath)) return false;
  deviceErrorMet_ = true;
  return true;
}

DosError DosCallContext::finish(DosError result) {
  if (!deviceErrorMet_) return result;
  // Cleared before the handler runs, which may leave by an exception; a flag still set would make
  // the next call fail.
  deviceErrorMet_ = false;
  if (criticalError_) criticalError_();
  return DosError::Failed;
}

DosError DosCallContext::readNames(int directoryDescriptor, const std::string& hostPath) {
  // Until the reading succeeds, lookUp must not rely on the table.
  tableValid_ = false;
  if (injectedFault(hostPath)) return DosError::Failed;
  if (int error = table_.read(directoryDescriptor, hostPath)) return fail(error, DosError::PathNotFound);
  tableValid_ = true;
  return DosError::None;
}

DosError DosCallContext::lookUp(const HostLocation& directory, const std::string& name, DosNameTableEntry& entry) {
  const std::string hostPath = directory.hostPath();
  if (injectedFault(hostPath)) return DosError::Failed;
  const std::string dosName = dosUpperCase(name);
  const DosNameTableEntry* found = tableValid_ && table_.hostDirectory() == hostPath ? table_.find(dosName) : nullptr;
  if (!found) {
    HostDescriptor opened(openDirectoryBeneath(*directory.confining, directory.relative));
    // An invalid descriptor carries the negated errno.
    if (!opened.valid()) return fail(-opened.get(), DosError::PathNotFound);
    if (DosError error = readNames(opened.get(), hostPath); error != DosError::None) return error;
    found = table_.find(dosName);
  }
  if (!found) return DosError::FileNotFound;
  entry = *found;
  return DosError::None;
}
