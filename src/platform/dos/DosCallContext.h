#pragma once
// What every DOS call shares: the way its failures are told, the faults tests inject,
// and the DOS names of the last directory read.

#include <functional>
#include <string>

#include "platform/dos/DosFileSystem.h"
#include "platform/dos/DosNameTable.h"
#include "platform/dos/DosPaths.h"

class DosCallContext {
 public:
  explicit DosCallContext(std::function<void()> criticalError) : criticalError_(std::move(criticalError)) {}

  // An ordinary failure keeps its own code; a device error (EIO, ENXIO, ENODEV,
  // ENOMEDIUM, refused access) is told to the handler once the call is over.
  DosError fail(int error, DosError ordinary);
  // Whether the test's injector makes a call on hostPath fail as a device would.
  bool injectedFault(const std::string& hostPath);
  // Ends every public call; the handler may not come back (the program can end while
  // it waits for a key), so the call has put its own state in order before.
  DosError finish(DosError result);
  // Forgets a device error met by a query that is not a DOS call.
  void forgetDeviceError() { deviceErrorMet_ = false; }

  void setFaultInjector(std::function<bool(const std::string&)> injector) { injector_ = std::move(injector); }

  // The DOS names of a directory, read from a descriptor the caller opened.
  DosError readNames(int directoryDescriptor, const std::string& hostPath);
  // The host entry of a DOS name in a directory. The last listing's names are tried
  // first, so that an alias opens the file the user saw listed under it; a name it
  // does not hold is looked for in a fresh reading.
  DosError lookUp(const HostLocation& directory, const std::string& name, DosNameTableEntry& entry);
  const DosNameTable& names() const { return table_; }
  void forgetNames() { tableValid_ = false; }

 private:
  std::function<void()> criticalError_;
  std::function<bool(const std::string&)> injector_;
  DosNameTable table_;
  bool tableValid_ = false;
  bool deviceErrorMet_ = false;
};

// A failed host call's DOS error: ordinary, or Failed for a device error.
bool isDeviceErrno(int error);
