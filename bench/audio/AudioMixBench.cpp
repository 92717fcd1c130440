// What mixing one device buffer costs the audio thread, by the number of voices playing. A
// buffer of 512 frames at 48 kHz lasts 10.7 ms; "realtime" is how many seconds of sound are
// mixed per second of CPU (shown as a rate, "/s"): below 1 the device would starve.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/audio/SdlAudioBackend.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    constexpr int FRAMES = 512;
    host::SdlAudioBackend mixer{{48000, host::SdlAudioBackend::SampleFormat::Float32, FRAMES}};
    host::AudioClipRecipe recipe;
    recipe.seconds = 2;
    const auto clip = host::AudioClip::FromRecipe("Tone", recipe);  // 44.1 kHz mono: resampled
    for (int v = 0; v < state.range(0); ++v) {
        host::VoiceState s;
        s.gain = 0.05f;
        s.pitch = 0.8f + 0.01f * static_cast<float>(v);
        s.loop = true;
        mixer.Start(static_cast<host::VoiceId>(v + 1), clip, 0, s);
    }
    std::vector<float> out(2 * FRAMES);
    for (auto _ : state) {
        mixer.Fill(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(float)));
        benchmark::DoNotOptimize(out.data());
    }
    const double bufferSeconds = FRAMES / 48000.0;
    state.counters["realtime"] = benchmark::Counter(bufferSeconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(16)->Arg(64)->Arg(256);

}  // namespace
BENCHMARK_MAIN();
