#pragma once
// From the text of a DOS path to the components it leads to.

#include <string>

#include "platform/dos/DosCallContext.h"
#include "platform/dos/DosPaths.h"

// The DOS path that text leads to from the drive's current directory, checked to be a
// directory that can be read. Each component is found by its DOS name (or alias) in
// any case; components of the current path are taken again as they are, so that the
// path the selector cuts from the current directory leads back to the same host
// directories. ".." is taken off the DOS path, never handed to the host.
DosError resolveDirectory(DosCallContext& context, const Drive& drive, const std::string& text, DosPath& result);
