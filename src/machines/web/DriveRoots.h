#pragma once
// Where the browser edition's drives lie in the in-browser file system: the site's
// bases (drive C:, read-only), the user's bases (drive D:, read-only), and the site's
// own files (the logo). The page fills them before the program reads them.

inline constexpr const char* SiteDirectory = "/site";
inline constexpr const char* BasesDirectory = "/bases";
inline constexpr const char* UserDirectory = "/user";
