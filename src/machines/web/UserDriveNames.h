#pragma once
// The DOS names of the user's own bases on drive D: of the browser edition. The page
// keeps each file under the DOS name it got when it arrived, so that a file keeps its
// name while others come and go: the program then finds every file of D: under a name
// that is already a DOS name, and lists it as such.

#include <string>
#include <string_view>
#include <vector>

// The DOS name a host name reads as (UTF-8, upper case by the DOS rule), or empty when
// it is none and needs an alias.
std::string dosNameOfHostName(std::string_view hostName);

// The DOS name of a file arriving on D: (UTF-8): its own when it is one and free, else
// the first free alias; empty when no alias can be made. taken: the DOS names of the
// files already there, as this function gave them.
std::string userDriveName(std::string_view hostName, const std::vector<std::string>& taken);
