#pragma once
// Words a dictionary knows but a class must never be offered: the rude, the vulgar and
// the insulting. The spelling check leaves them out of its suggestions, so that a right
// British word the dictionary lacks ("wellies") never brings one up ("willies").

#include <string_view>

// Whether the suggestion holds such a word, whatever its capitals; the words of a
// compound ("ice-cream") are looked at one by one.
bool unfitForClass(std::string_view suggestion);
