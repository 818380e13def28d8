/*
 * Compiles the text in one reading pass and two drawing passes over a single compiler object.
 * Reading sorts the lines into palette entries and two lists of rows; the drawing passes then fill
 * the character byte and the attribute byte of each cell. Reading must end before colours are
 * painted, since a palette section may come after the grids that use it. Problems are gathered in
 * the caller's vector instead of stopping at the first, and the image is returned only if that
 * vector is empty at the end, so it must also be empty at the start.
 */
#include "logo/LogoSource.h"

#include <array>
#include <optional>
#include <set>

#include "platform/CodePage437.h"

namespace {

enum class Section { None, Palette, Picture, Colours };

// The text is a view into the source passed to compile, so a row is usable only while that source
// lives. Lines count from 1.
struct Row {
  std::string_view text;
  int line = 0;
};

std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The whole trimmed line must match, capitals included: "  [IMAGE] " is a heading, but "[IMAGE] x"
// or "[image]" is an ordinary line, which inside a grid becomes a row.
std::optional<Section> sectionOfHeading(std::string_view line) {
  line = trimmed(line);
  if (line == "[PALETTE]") return Section::Palette;
  if (line == "[IMAGE]") return Section::Picture;
  if (line == "[COULEURS]") return Section::Colours;
  return std::nullopt;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::vector<char32_t> decoded(std::string_view utf8, bool& valid) {
  std::vector<char32_t> characters;
  valid = true;
  while (!utf8.empty()) {
    char32_t c = 0;
    const int length = decodeUtf8(utf8, c);
    // A replacement character of length 1 stands for a bad byte; a real U+FFFD in the text takes
    // three bytes and is kept. Stopping at length 0 also keeps the loop from running forever. The
    // characters read so far are returned.
    if (length == 0 || (length == 1 && c == U'\uFFFD')) {
      valid = false;
      return characters;
    }
    characters.push_back(c);
    utf8.remove_prefix(length);
  }
  return characters;
}

class LogoCompiler {
 public:
  explicit LogoCompiler(std::vector<LogoProblem>& problems) : problems_(problems) {}

  std::string compile(std::string_view utf8) {
    split(utf8);
    std::string image(LogoBytes, '\0');
    drawPicture(image);
    paintColours(image);
    if (!problems_.empty()) return {};
    return image;
  }

 private:
  void split(std::string_view utf8) {
    // A byte order mark left in place would stick to the first heading, which would then not be
    // recognised.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    Section section = Section::None;
    int lineNumber = 0;
    while (!utf8.empty()) {
      const auto end = utf8.find('\n');
      std::string_view line = utf8.substr(0, end);
      utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      ++lineNumber;
      if (const auto heading = sectionOfHeading(line)) {
        section = *heading;
        // Palette sections may be repeated and add up. A second picture or colour grid is
        // reported, yet its rows are still appended to the first one's.
        if (section != Section::Palette && !seen_.insert(section).second) {
          problem(lineNumber, std::string(trimmed(line)) + " pour la deuxième fois");
        }
        continue;
      }
      // Inside a grid even blank lines and lines starting with "#" are rows, since they may be
      // part of the drawing.
      if (section == Section::Picture || section == Section::Colours) {
        rowsOf(section).push_back({line, lineNumber});
      } else if (!trimmed(line).empty() && trimmed(line).front() != '#') {
        if (section == Section::Palette) {
          readPaletteEntry(trimmed(line), lineNumber);
        } else {
          problem(lineNumber, "texte avant le premier titre ([PALETTE], [IMAGE] ou [COULEURS])");
        }
      }
    }
    finishGrid(picture_, "[IMAGE]");
    finishGrid(colours_, "[COULEURS]");
  }

  std::vector<Row>& rowsOf(Section section) { return section == Section::Picture ? picture_ : colours_; }

  // Empty lines at the end, such as those before the next heading, do not count towards the 25
  // rows. A line holding only spaces is not empty and does count. The line reported is that of the
  // 26th row, rows[25].
  void finishGrid(std::vector<Row>& rows, const char* heading) {
    while (!rows.empty() && rows.back().text.empty()) rows.pop_back();
    if (rows.size() > LogoRows) {
      problem(rows[LogoRows].line, std::string(heading) + " a plus de 25 lignes");
      rows.resize(LogoRows);
    }
  }

  // "g  70  comment": a letter, its attribute in two hexadecimal digits, then anything.
  void readPaletteEntry(std::string_view line, int lineNumber) {
    const auto gap = line.find_first_of(" \t");
    const std::string_view letter = line.substr(0, gap);
    const std::string_view rest = gap == std::string_view::npos ? std::string_view() : trimmed(line.substr(gap));
    const std::string_view value = rest.substr(0, rest.find_first_of(" \t"));
    // Sizes are in bytes, so an accented letter fails the length test; the 0x80 test keeps a lone
    // byte inside the 128 entries of palette_.
    if (letter.size() != 1 || static_cast<unsigned char>(letter[0]) >= 0x80 || value.size() != 2 ||
        hexDigit(value[0]) < 0 || hexDigit(value[1]) < 0) {
      problem(lineNumber,
              "ligne de palette attendue : une lettre puis l'attribut en hexadécimal, par exemple « g 70 »");
      return;
    }
    // "70" gives 7 * 16 + 0 = 112. A later entry for the same letter replaces the earlier one.
    palette_[static_cast<unsigned char>(letter[0])] =
        static_cast<uint8_t>(hexDigit(value[0]) * 16 + hexDigit(value[1]));
  }

  void drawPicture(std::string& image) {
    for (std::size_t row = 0; row < LogoRows; ++row) {
      std::vector<char32_t> characters;
      if (row < picture_.size()) characters = rowCharacters(picture_[row]);
      for (std::size_t column = 0; column < LogoColumns; ++column) {
        int code = ' ';
        if (column < characters.size()) {
          code = unicodeToCp437(characters[column]);
          if (code < 0) {
            problem(picture_[row].line,
                    "colonne " + std::to_string(column + 1) + " : caractère absent de la page de codes 437");
            break;  // one report a row is enough
          }
        }
        // Two bytes a cell: row 2, column 3 (both from 0) has its character at (2 * 80 + 3) * 2 =
        // 326 and its attribute at 327.
        image[(row * LogoColumns + column) * 2] = static_cast<char>(code);
      }
    }
  }

  void paintColours(std::string& image) {
    for (std::size_t row = 0; row < LogoRows; ++row) {
      std::vector<char32_t> letters;
      if (row < colours_.size()) letters = rowCharacters(colours_[row]);
      const int line = row < colours_.size() ? colours_[row].line : 0;
      for (std::size_t column = 0; column < LogoColumns; ++column) {
        const char32_t letter = column < letters.size() && letters[column] != U' ' ? letters[column] : U'.';
        const auto attribute = colourOf(letter, line, column);
        if (!attribute) break;  // one report a row is enough
        image[(row * LogoColumns + column) * 2 + 1] = static_cast<char>(*attribute);
      }
    }
  }

  std::optional<uint8_t> colourOf(char32_t letter, int line, std::size_t column) {
    // This tests whether an entry exists, not its value, so the attribute 00 is a valid colour.
    // The comparison with 0x80 must come first, as it bounds the index.
    if (letter < 0x80 && palette_[letter]) return palette_[letter];
    if (letter == U'.') {
      if (!reportedNoDefault_) problem(0, "la palette ne donne pas la couleur « . » des cases vides");
      reportedNoDefault_ = true;
    } else {
      std::string name;
      appendUtf8(name, letter);
      problem(line, "colonne " + std::to_string(column + 1) + " : couleur « " + name + " » absente de la palette");
    }
    return std::nullopt;
  }

  // The limit is counted in characters, not bytes, and a longer row is cut after the report so
  // that drawing can go on and find other problems. A badly encoded row keeps what precedes the
  // bad byte.
  std::vector<char32_t> rowCharacters(const Row& row) {
    bool valid = false;
    auto characters = decoded(row.text, valid);
    if (!valid) problem(row.line, "texte qui n'est pas en UTF-8");
    if (characters.size() > LogoColumns) {
      problem(row.line, std::to_string(characters.size()) + " caractères, 80 au plus");
      characters.resize(LogoColumns);
    }
    return characters;
  }

  void problem(int line, std::string message) { problems_.push_back({line, std::move(message)}); }

  std::vector<LogoProblem>& problems_;
  std::array<std::optional<uint8_t>, 128> palette_{};
  std::vector<Row> picture_;
  std::vector<Row> colours_;
  std::set<Section> seen_;
  bool reportedNoDefault_ = false;
};

}  // namespace

std::string compileLogo(std::string_view utf8, std::vector<LogoProblem>& problems) {
  return LogoCompiler(problems).compile(utf8);
}
