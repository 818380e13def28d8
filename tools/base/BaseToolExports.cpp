// The teachers' page (base.html): the word-base tool's own checks and compiler, and the
// program's own sentence generator, for a source typed in the page. The page hands a
// source over, reads the messages back as JSON, and takes the compiled base's bytes
// only when the source has no error.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "base/BaseCheck.h"
#include "base/SampleSentences.h"
#include "platform/CodePage437.h"
#include "platform/dos/DosName.h"

namespace {

struct LastCompile {
  std::string input;    // where the page writes the source, then the output's name
  std::string json;     // the answer the page reads
  std::string records;  // the .VLX file of the last source without errors, else empty
};
LastCompile last;

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string reportJson(const CompiledBase& compiled, std::string_view sourceName) {
  std::string out = "{\"errors\":" + std::to_string(compiled.report.errors) +
                    ",\"warnings\":" + std::to_string(compiled.report.warnings) +
                    ",\"groups\":" + std::to_string(compiled.groupCount) + ",\"counts\":";
  appendJsonString(out, countsText(compiled.report));
  out += ",\"text\":";
  appendJsonString(out, sourceMessages(sourceName, compiled.report));
  out += ",\"messages\":[";
  bool first = true;
  for (const Diagnostic& message : compiled.report.messages) {
    if (!first) out += ',';
    first = false;
    out += "{\"line\":" + std::to_string(message.place) + ",\"error\":";
    out += message.severity == Diagnostic::Severity::Error ? "true" : "false";
    out += ",\"message\":";
    appendJsonString(out, message.message);
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace

extern "C" {

// A buffer of this many bytes for the page to write into.
EMSCRIPTEN_KEEPALIVE char* varilexe_base_input(int size) {
  last.input.assign(static_cast<std::size_t>(size), '\0');
  return last.input.data();
}

// Checks and compiles the source in the input buffer: its first sourceBytes bytes, then
// the name of the output (a .VLX name, for the name the program lists it under), then
// the name of the source as the messages tell it. Gives the report as JSON.
EMSCRIPTEN_KEEPALIVE const char* varilexe_base_compile(int sourceBytes, int outputNameBytes, int sourceNameBytes) {
  const std::string_view input = last.input;
  const std::string_view source = input.substr(0, static_cast<std::size_t>(sourceBytes));
  CheckSettings settings;
  settings.outputName =
      std::string(input.substr(static_cast<std::size_t>(sourceBytes), static_cast<std::size_t>(outputNameBytes)));
  const std::string_view sourceName =
      input.substr(static_cast<std::size_t>(sourceBytes + outputNameBytes), static_cast<std::size_t>(sourceNameBytes));
  const CompiledBase compiled = compileSource(source, settings);
  last.records = compiled.report.errors == 0 ? compiled.records : std::string();
  last.json = reportJson(compiled, sourceName);
  return last.json.c_str();
}

// The .VLX file of the last compile, when it had no error (size 0 otherwise).
EMSCRIPTEN_KEEPALIVE const char* varilexe_base_records() { return last.records.data(); }
EMSCRIPTEN_KEEPALIVE int varilexe_base_records_size() { return static_cast<int>(last.records.size()); }

// count sentences of the last compiled base, as JSON: an array of strings, or null when
// the program would refuse the base as incomplete (or nothing compiled).
EMSCRIPTEN_KEEPALIVE const char* varilexe_base_samples(int count, int seed) {
  last.json = "null";
  if (last.records.empty()) return last.json.c_str();
  const auto sentences = sampleSentences(last.records, count, static_cast<uint32_t>(seed));
  if (!sentences) return last.json.c_str();
  last.json = "[";
  for (std::size_t i = 0; i < sentences->size(); ++i) {
    if (i > 0) last.json += ',';
    appendJsonString(last.json, (*sentences)[i]);
  }
  last.json += ']';
  return last.json.c_str();
}

// The base's name that the page holds in the input buffer (nameBytes bytes of UTF-8,
// without ".VLX"), as the program's DOS file system would write it: upper case, in
// UTF-8; an empty string when it is no DOS name of one to eight characters.
EMSCRIPTEN_KEEPALIVE const char* varilexe_base_dos_name(int nameBytes) {
  const std::string name = exactDosName(std::string_view(last.input).substr(0, static_cast<std::size_t>(nameBytes)));
  last.json = name.find('.') == std::string::npos ? cp437ToUtf8(name) : std::string();
  return last.json.c_str();
}

// Why the base's name in the input buffer (nameBytes bytes of UTF-8) may not be used
// because DOS takes it for a device ("CON"); an empty string for any other name.
EMSCRIPTEN_KEEPALIVE const char* varilexe_base_device_name(int nameBytes) {
  const std::string_view name = std::string_view(last.input).substr(0, static_cast<std::size_t>(nameBytes));
  last.json = isDosDeviceName(name) ? deviceNameMessage(name) : std::string();
  return last.json.c_str();
}
}
