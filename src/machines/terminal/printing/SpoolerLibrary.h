#pragma once
// The print spooler's client library, loaded when the program first prints.
//
// The program does not link it: most sessions never print, and the library with what it
// pulls in (TLS, Kerberos, DNS-SD...) would cost every start its loading time and a few
// megabytes of memory. Only the calls below are looked up; the library's headers serve
// for their types alone.

#include <cups/cups.h>

#include <string>

// The shared library, by the soname that its run-time package installs.
constexpr const char* SpoolerLibraryName = "libcups.so.2";

struct SpoolerLibrary {
  decltype(&::cupsServer) server;
  decltype(&::ippPort) port;
  decltype(&::cupsEncryption) encryption;
  decltype(&::cupsSetPasswordCB2) setPasswordCallback;
  decltype(&::httpConnect2) connect;
  decltype(&::httpSetTimeout) setTimeout;
  decltype(&::httpClose) close;
  decltype(&::cupsGetNamedDest) getNamedDest;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsGetOption) getOption;
  decltype(&::cupsCopyDestInfo) copyDestInfo;
  decltype(&::cupsFreeDestInfo) freeDestInfo;
  decltype(&::cupsCreateDestJob) createDestJob;
  decltype(&::cupsStartDestDocument) startDestDocument;
  decltype(&::cupsWriteRequestData) writeRequestData;
  decltype(&::cupsFinishDestDocument) finishDestDocument;
  decltype(&::cupsCancelDestJob) cancelDestJob;
  decltype(&::cupsLastErrorString) lastErrorString;
};

// The library of that name with every call found, or nullptr with the reason in
// `failure`. A library once loaded stays loaded for the rest of the process; a failure
// is tried again on the next call, so that installing the library during a session
// helps at the next print.
const SpoolerLibrary* loadSpoolerLibrary(const std::string& soname, std::string& failure);
