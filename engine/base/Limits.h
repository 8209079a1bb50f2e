#pragma once

// Every fixed limit of the engine layer, in one place.

#include <cstddef>

namespace vorlen::engine {

// Longest formatted log line; longer lines are cut at this many bytes.
inline constexpr std::size_t kLogLineMax = 4096;
// Log lines kept in memory for inspection (oldest dropped first).
inline constexpr std::size_t kLogKeptLines = 1024;
// Largest file the whole-file read accepts (bytes); bigger files read as absent.
inline constexpr std::size_t kFileReadMax = std::size_t{1} << 31;
// Deepest nesting of arrays and dictionaries a property list may have; deeper lists are refused.
inline constexpr std::size_t kPropertyListDepthMax = 256;
// Buffer of a local-time text made with a strftime format, terminating NUL included: longer texts
// are not produced (the result is empty).
inline constexpr std::size_t kTimeTextBuffer = 80;
// Touch ids the dispatcher accepts: 0 .. kTouchSlots - 1, one fixed touch object each. Events
// with other ids are dropped.
inline constexpr int kTouchSlots = 16;

// Most runs of a repeated action that one step (or one update) carries out; runs beyond that in
// the same step (a very short inner action, or a jump to the end of a long repeat) are skipped.
inline constexpr unsigned kRepeatRunsPerStepMax = 100000;

// Largest picture side (pixels) the image decoders and encoder accept, and the largest pixel
// count; bigger pictures are refused before any pixel memory is taken.
inline constexpr unsigned kImageSideMax = 16384;
inline constexpr unsigned long long kImagePixelsMax = 1ull << 23;
// Most pixels all decoded pictures alive at once may hold (textures of every page and symbol
// included); a picture that would go beyond it is refused before its pixels are decoded.
inline constexpr unsigned long long kImageLivePixelsMax = 1ull << 24;
// Most pixels the texture cache keeps of pictures no page shows now, so that a page shown again
// decodes nothing; the least recently put aside go first, and all of them whenever a new
// picture needs the room under kImageLivePixelsMax.
inline constexpr unsigned long long kTextureKeptPixelsMax = 1ull << 23;
// Largest buffer the PNG writer keeps between pictures on a thread (its filtered rows, the
// bytes of the file it writes), so that writing snapshot after snapshot takes no new memory; a
// bigger picture's buffers are freed once it is written.
inline constexpr std::size_t kPngScratchKeptBytesMax = std::size_t{16} << 20;

// Largest side (pixels) and pixel count of a render target (screen, render texture, offscreen
// picture of a transition); bigger targets are invalid and draw nothing.
inline constexpr int kRenderTargetSideMax = 16384;
inline constexpr long long kRenderTargetPixelsMax = 1ll << 26;
// Largest magnitude of a pixel coordinate the renderer converts to an integer; coordinates
// beyond it (quads far off the target) are clamped to it.
inline constexpr double kPixelCoordinateMax = 1e9;
// Most vertices one GL-style triangle draw accepts; larger draws are refused.
inline constexpr std::size_t kGlDrawVerticesMax = std::size_t{1} << 20;

// Simulated audio: the length (seconds) of a sound whose file libsndfile cannot read and for
// which no length was registered, and the most effect instances that may play at once (further
// plays fail with id 0).
inline constexpr double kAudioDefaultLength = 10.0;
inline constexpr std::size_t kAudioEffectsMax = 256;
// Decoding a sound for the mix: the most seconds and frames decoded of one file (a file claiming
// more plays its first part), the highest sample rate accepted, and the sample rate of the mix.
inline constexpr double kAudioDecodedSecondsMax = 1200.0;
inline constexpr std::size_t kAudioDecodedFramesMax = std::size_t{1} << 25;
inline constexpr int kAudioSampleRateMax = 384000;
// Most channels a decoded sound file may have; a file with more plays silence.
inline constexpr int kAudioFileChannelsMax = 64;
inline constexpr int kAudioMixRate = 44100;
// Decoded sounds the mixer keeps beyond those playing (older ones are decoded again when heard).
inline constexpr std::size_t kAudioMixCachedSoundsMax = 64;

// Largest maximum particle count a particle definition may ask for; larger counts are refused.
inline constexpr std::size_t kParticlesMax = 10000;

// Labels: the most characters laid out (longer texts are cut, logged), the largest font size in
// points, and the largest side in pixels of a label's picture (text beyond it is clipped).
inline constexpr std::size_t kLabelTextMax = 100000;
inline constexpr float kLabelFontSizeMax = 1024.0f;
inline constexpr int kLabelSideMax = 8192;

} // namespace vorlen::engine
