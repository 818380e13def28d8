// The terminal's key decoder on arbitrary byte streams with arbitrary timing. The input
// is a list of reads, each a delay since the previous one and its bytes, with optional
// looks at the clock in between (as the keyboard's wait makes when its deadline comes).
// Every piece of output must be a valid DOS console stream on its own (0 always
// followed by a scan code), bytes never stay pending past their deadline, and reads
// that come closer together than the Escape delay decode as one read would.

#include <chrono>
#include <string>
#include <string_view>

#include "FuzzMachine.h"
#include "machines/terminal/keys/KeyDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void checkConsoleStream(std::string_view out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\0') continue;
    fuzzCheck(i + 1 < out.size(), "an extended key's 0 is followed by its scan code in the same output");
    fuzzCheck(out[i + 1] != '\0', "a scan code is never 0");
    ++i;
  }
}

struct Read {
  milliseconds delay;
  bool lookFirst;  // the clock is looked at just before the bytes arrive
  std::string bytes;
};

std::vector<Read> readsOf(const uint8_t* data, std::size_t size) {
  std::vector<Read> reads;
  std::size_t at = 1;
  while (at + 2 <= size) {
    const uint8_t timing = data[at++];
    const std::size_t wanted = data[at++] % 16 + 1;
    const std::size_t length = std::min<std::size_t>(wanted, size - at);
    if (length == 0) break;  // a terminal read always brings at least one byte
    reads.push_back({milliseconds(timing & 0x3F), (timing & 0x40) != 0,
                     std::string(reinterpret_cast<const char*>(data + at), length)});
    at += length;
  }
  return reads;
}

TerminalFamily familyOf(uint8_t byte) {
  switch (byte % 3) {
    case 0:
      return TerminalFamily::Xterm;
    case 1:
      return TerminalFamily::Linux;
    default:
      return TerminalFamily::Rxvt;
  }
}

void collect(std::string& all, const std::string& piece) {
  checkConsoleStream(piece);
  all += piece;
}

// Decodes the reads as the keyboard would and returns every console byte.
std::string decode(TerminalFamily family, const std::vector<Read>& reads) {
  KeyDecoder decoder(family);
  Clock::time_point now{};
  std::string all;
  for (const Read& read : reads) {
    now += read.delay;
    std::string out;
    if (read.lookFirst) {
      decoder.flushExpired(now, out);
      collect(all, out);
      out.clear();
    }
    decoder.feed(read.bytes, now, out);
    collect(all, out);
    if (const auto deadline = decoder.deadline()) {
      fuzzCheck(*deadline > now, "a deadline lies after the last byte");
      fuzzCheck(*deadline - now <= KeyDecoder::EscapeDelay, "nothing waits longer than the Escape delay");
    }
  }
  if (const auto deadline = decoder.deadline()) {
    std::string out;
    decoder.flushExpired(*deadline - milliseconds(1), out);
    fuzzCheck(out.empty() && decoder.deadline(), "pending bytes wait until their deadline");
    decoder.flushExpired(*deadline, out);
    collect(all, out);
    fuzzCheck(!decoder.deadline(), "at the deadline nothing stays pending");
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TerminalFamily family = familyOf(data[0]);
  std::vector<Read> reads = readsOf(data, size);
  const std::string decoded = decode(family, reads);

  bool close = true;
  std::string joined;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    if (i > 0 && reads[i].delay >= KeyDecoder::EscapeDelay) close = false;
    joined += reads[i].bytes;
  }
  if (close && !reads.empty()) {
    const std::string together = decode(family, {{milliseconds(0), false, joined}});
    fuzzCheck(together == decoded, "reads closer than the Escape delay decode as one read");
  }
  return 0;
}
