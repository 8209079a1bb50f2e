// Mixing what plays into the --audio WAV, against the time of one frame at 60 fps.
//
//   AudioMix/32effects  32 looping effects playing at once (tones of 2 s, half of them at
//                       44.1 kHz stereo and half at 22.05 kHz mono, so both the plain path and
//                       the rate conversion run); one iteration is one frame's work of a run
//                       with --audio: the mixer renders 1/60 s (735 frames at 44.1 kHz), the
//                       frames are written to the WAV file, the audio engine advances by 1/60 s.
//   Director/stepFrame  the engine's own frame for scale: 1,000 nodes each running a move-to and
//                       a fade-to, with the simulated audio hook installed.
// The ratio is the CPU time of one mix step over 1/60 s (lower is better; the goal is under
// 0.05, that is 5 % of the frame).

#include "bench/BenchSupport.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimAudio.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

using namespace vorlen::engine;

constexpr int kEffects = 32;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kNodes = 1000;

std::string g_dir;

bool writeTone(const std::string& path, double hertz, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const int frames = 2 * rate;
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * hertz * i / rate));
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

void BM_Mix(benchmark::State& state) {
    SimAudio audio;
    for (int i = 0; i < kEffects; ++i) {
        const std::string path = g_dir + "/effect" + std::to_string(i) + ".wav";
        audio.playEffect(path, true);
    }
    AudioMixer mixer(audio);
    WavFileWriter wav;
    std::string error;
    if (!wav.open(g_dir + "/mix.wav", mixer.getSampleRate(), AudioMixer::kChannels, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> block;
    // The first pass decodes the files.
    mixer.mixStep(kFrame, &block);
    for (auto _ : state) {
        const std::size_t frames = mixer.mixStep(kFrame, &block);
        wav.write(block.data(), frames);
        audio.advance(kFrame);
        benchmark::ClobberMemory();
    }
    if (audio.getEffectCount() != kEffects)
        state.SkipWithError("effects stopped playing");
}
BENCHMARK(BM_Mix)->Name("AudioMix/32effects")->Unit(benchmark::kMicrosecond);

void BM_DirectorStep(benchmark::State& state) {
    Director& director = Director::shared();
    SimAudio::installDirectorHook();
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(MoveTo::create(1e6f, {1000.0f, 500.0f}));
        node->runAction(FadeTo::create(1e6f, 0));
    }
    director.runWithScene(scene);
    director.stepFrame(static_cast<float>(kFrame));
    for (auto _ : state) {
        director.stepFrame(static_cast<float>(kFrame));
        benchmark::ClobberMemory();
    }
    Director::purgeShared();
    ReleasePool::current().drain();
}
BENCHMARK(BM_DirectorStep)->Name("Director/stepFrame")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    std::string pattern = (std::filesystem::temp_directory_path() / "audio-mix-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("audio_mix: mkdtemp");
        return 1;
    }
    g_dir = pattern;
    for (int i = 0; i < kEffects; ++i) {
        const bool hifi = i % 2 == 0;
        if (!writeTone(g_dir + "/effect" + std::to_string(i) + ".wav", 200.0 + 37.0 * i,
                       hifi ? 44100 : 22050, hifi ? 2 : 1)) {
            std::fprintf(stderr, "audio_mix: cannot write the tones in %s\n", g_dir.c_str());
            return 1;
        }
    }

    vorlen::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mix = reporter.seconds("AudioMix/32effects");
    const double step = reporter.seconds("Director/stepFrame");
    if (mix > 0) {
        std::printf("mix of 32 effects for one 60 fps frame: %9.1f us\n", mix * 1e6);
        if (step > 0)
            std::printf("engine frame step (1,000 nodes, move-to + fade-to): %9.1f us\n",
                        step * 1e6);
        std::printf("ratio (mix / 1/60 s, goal < 0.05): %.4f\n", mix / kFrame);
    }
    std::filesystem::remove_all(g_dir);
    benchmark::Shutdown();
    return 0;
}
