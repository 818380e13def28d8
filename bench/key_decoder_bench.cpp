// What a long pasted escape sequence costs the terminal's key decoder: ESC [ and then
// megabytes of parameters, in the 256-byte reads the keyboard makes, all arriving
// together. The time grows with the size of the paste, never with its square: a
// sequence longer than any key's is dropped as it comes. Typed text is the comparison.
//
//   cmake --build build --target key_decoder_bench && build/bench/key_decoder_bench

#include <benchmark/benchmark.h>

#include <string>

#include "machines/terminal/keys/KeyDecoder.h"

namespace {

constexpr std::size_t ReadSize = 256;  // what TerminalKeyboard reads at a time

void decodeInReads(benchmark::State& state, const std::string& paste) {
  for (auto _ : state) {
    KeyDecoder decoder;
    std::string out;
    for (std::size_t at = 0; at < paste.size(); at += ReadSize)
      decoder.feed(std::string_view(paste).substr(at, ReadSize), KeyDecoder::TimePoint{}, out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * paste.size()));
}

void PasteOfParameters(benchmark::State& state) {
  decodeInReads(state, "\x1b[" + std::string(static_cast<std::size_t>(state.range(0)), '1'));
}

void PasteOfText(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "the café is closed on sundays ";
  decodeInReads(state, text);
}

}  // namespace

BENCHMARK(PasteOfParameters)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(PasteOfText)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
