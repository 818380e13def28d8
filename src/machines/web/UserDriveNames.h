#pragma once
// The DOS names of the bases on the drives of the browser edition: the site's own on
// drive C: and the user's on drive D:. The page puts each file there under its DOS name,
// given when it arrives, so that a file keeps its name while others come and go, and no
// name on the in-browser file system is anything but a DOS name (upper case, eight
// letters and three: never a name the file system's own objects use). The program then
// finds every file of a drive under a name that is already a DOS name, and lists it as
// such.

#include <string>
#include <string_view>
#include <vector>

// The DOS name a host name reads as (UTF-8, upper case by the DOS rule), or empty when
// it is none and needs an alias.
std::string dosNameOfHostName(std::string_view hostName);

// The DOS name of a base arriving on a drive (UTF-8): its own when it is one and free,
// else the first free alias; empty when the name cannot become a base's (NAME.VLX), as
// "..", an empty name or a name without the extension. A name of dots and the extension
// alone (".vlx", "..VLX") keeps its extension: on these drives no file is hidden. taken:
// the DOS names of the files already there, as this function gave them.
std::string userDriveName(std::string_view hostName, const std::vector<std::string>& taken);

// The names of the bases (*.VLX) that the program lists on a drive whose root is
// hostDirectory, by its own directory search, sorted.
std::vector<std::string> basesListed(char drive, const std::string& hostDirectory);
