/*
 * Opens a shared library at run time and fills a table of function pointers from it. A request is
 * answered from the map of filled tables when it can be; otherwise each call is looked up by name,
 * and the table enters the map only when complete, so callers need not test single members for
 * null.
 */
#include "machines/terminal/printing/SpoolerLibrary.h"

#include <dlfcn.h>

#include <map>

namespace {

template <typename Call>
bool find(void* handle, const char* name, Call& call, std::string& failure) {
  dlerror();
  call = reinterpret_cast<Call>(dlsym(handle, name));
  if (call != nullptr) return true;
  failure = std::string("fonction ") + name + " absente";
  return false;
}

// The chain stops at the first absent name, which is the one `failure` reports. A member added to
// SpoolerLibrary needs its lookup here, or it stays null.
bool findCalls(void* handle, SpoolerLibrary& library, std::string& failure) {
  return find(handle, "cupsServer", library.server, failure) && find(handle, "ippPort", library.port, failure) &&
         find(handle, "cupsEncryption", library.encryption, failure) &&
         find(handle, "cupsSetPasswordCB2", library.setPasswordCallback, failure) &&
         find(handle, "httpConnect2", library.connect, failure) &&
         find(handle, "httpSetTimeout", library.setTimeout, failure) &&
         find(handle, "httpClose", library.close, failure) &&
         find(handle, "cupsGetNamedDest", library.getNamedDest, failure) &&
         find(handle, "cupsFreeDests", library.freeDests, failure) &&
         find(handle, "cupsGetOption", library.getOption, failure) &&
         find(handle, "cupsCopyDestInfo", library.copyDestInfo, failure) &&
         find(handle, "cupsFreeDestInfo", library.freeDestInfo, failure) &&
         find(handle, "cupsCreateDestJob", library.createDestJob, failure) &&
         find(handle, "cupsStartDestDocument", library.startDestDocument, failure) &&
         find(handle, "cupsWriteRequestData", library.writeRequestData, failure) &&
         find(handle, "cupsFinishDestDocument", library.finishDestDocument, failure) &&
         find(handle, "cupsCancelDestJob", library.cancelDestJob, failure) &&
         find(handle, "cupsLastErrorString", library.lastErrorString, failure);
}

}  // namespace

const SpoolerLibrary* loadSpoolerLibrary(const std::string& soname, std::string& failure) {
  // Never unloaded: the library keeps per-thread state and exit handlers of its own.
  static std::map<std::string, SpoolerLibrary> loaded;
  if (const auto known = loaded.find(soname); known != loaded.end()) return &known->second;

  dlerror();
  // RTLD_NOW makes an unresolved function fail here instead of ending the process at its first
  // call.
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    failure = "bibliothèque " + soname + " introuvable" + (reason != nullptr ? std::string(" (") + reason + ")" : "");
    return nullptr;
  }
  SpoolerLibrary library{};
  std::string missing;
  if (!findCalls(handle, library, missing)) {
    failure = "bibliothèque " + soname + " inutilisable : " + missing;
    dlclose(handle);
    return nullptr;
  }
  // Map nodes do not move, so pointers handed out earlier stay valid when another soname is added.
  return &loaded.emplace(soname, library).first->second;
}
