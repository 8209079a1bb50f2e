#pragma once

// Every fixed limit of the player, in one place.

#include <cstddef>
#include <cstdint>

namespace vorlen {

// Value texts of project files are gathered in text chunks of this many bytes.
inline constexpr std::size_t kVLFChunkSize = 512;
// Deepest nesting of objects the project file reader builds; an object opened deeper reads as
// no object (its content is then read by the enclosing levels), so hostile input cannot exhaust
// the stack.
inline constexpr unsigned kVLFMaxNesting = 1000;
// Longest element of a comma-separated list inside a string; longer elements are cut to this
// many characters.
inline constexpr std::size_t kVLSListElementMax = 15;
// Digits of one colour component in the twelve-digit colour text.
inline constexpr std::size_t kVLSColorComponentDigits = 3;

// Block size in bytes in which files are copied.
inline constexpr std::size_t kVLSCopyBlockSize = 1024;
// Highest UI code handed out to a native view; after it the counter wraps around to 1 (the
// all-ones value means "no code").
inline constexpr unsigned kVLSUICodeMax = 0xFFFFFFFEu;

// Most slots a project file may declare for its resource table; a project that asks for more is
// refused (every slot is allocated when the project loads).
inline constexpr std::size_t kVLSResourceTableMax = std::size_t{1} << 20;

// Seconds between two readings of the music position by an audio holder's play-time checker.
inline constexpr float kVLSPlayTimeCheckInterval = 0.5f;
// Seconds after an audio action stops before it drops its engine action when its sound is not
// preloaded and no action plays it.
inline constexpr float kVLSAudioCleanupDelay = 2.0f;
// Seconds a sliced sound keeps the slice before the one playing loaded after the next starts,
// so the two overlap without a gap.
inline constexpr float kVLSSliceUnloadDelay = 0.5f;

// Length in seconds of the do-nothing engine action every action without work gets, and the
// gap below which two start times of an action group's members share one bucket (2^-23).
inline constexpr float kVLSActionMinimalDuration = 1.1920929e-7f;
inline constexpr float kVLSActionTimeTolerance = 1.1920929e-7f;
// An action group gets a tail delay only when its duration outlasts its timeline by more than
// this many seconds.
inline constexpr float kVLSActionGroupTailTolerance = 0.001f;
// An instant call with a shorter delay (seconds) calls at once, without an engine action.
inline constexpr float kVLSInstantCallMinimalDelay = 0.001f;
// Period in seconds of the ticking action a tile move repeats for ever.
inline constexpr float kVLSTileMoveTickDuration = 512.0f;

// Drag speed: only touch records of this many last seconds count, the time they span must lie
// strictly between the two bounds (seconds), and a component that moved less than the dead zone
// (points) counts as no movement.
inline constexpr float kVLSDragSpeedWindow = 0.1f;
inline constexpr float kVLSDragSpeedMinSpan = 0.001f;
inline constexpr float kVLSDragSpeedMaxSpan = 0.3f;
inline constexpr float kVLSDragSpeedDeadZone = 3.0f;
// A finger landing within this many seconds of the first one, with no two-finger gesture under
// way, is ignored to its end.
inline constexpr float kVLSFirstTouchInterval = 2.0f;
// Page gestures: a swipe is measured from the last touch sample at least this many seconds
// before its end; it needs more than this speed (points per second) and distance (points). A tap
// ending less than this distance (points) from where it began is an empty tap.
inline constexpr float kVLSSwipeWindow = 0.05f;
inline constexpr float kVLSSwipeMinSpeed = 150.0f;
inline constexpr float kVLSSwipeMinDistance = 30.0f;
inline constexpr float kVLSEmptyTapMaxDistance = 13.0f;
// The physics world's scale: points per metre.
inline constexpr float kVLSPhysicsPointsPerMetre = 32.0f;
// Degrees to radians and back, as the physics world converts node rotations (the sign is
// reversed: node rotations turn clockwise, body angles counter-clockwise).
inline constexpr float kVLSPhysicsRadiansPerDegree = 0.017453292f;
inline constexpr float kVLSPhysicsDegreesPerRadian = 57.29578f;
// Physics input the world cannot take is clamped: the gravity's length (metres per second
// squared, about a hundred times the earth's), a body's smallest extent in points (smaller
// boxes and circles have no area to take a mass from), and one step's longest time in seconds.
inline constexpr float kVLSPhysicsMaxGravity = 1000.0f;
inline constexpr float kVLSPhysicsMinExtent = 1.0f;
inline constexpr float kVLSPhysicsMaxStep = 0.25f;
// Dragging through the mouse joint: the force per kilogram, the spring's frequency (Hz) and
// damping ratio.
inline constexpr float kVLSPhysicsDragForcePerMass = 600.0f;
inline constexpr float kVLSPhysicsDragFrequency = 5.0f;
inline constexpr float kVLSPhysicsDragDampingRatio = 0.7f;
// Drawing layers. Pen widths (points) outside this range are clamped to it with a log line.
inline constexpr float kVLSPenWidthMin = 1.0f;
inline constexpr float kVLSPenWidthMax = 256.0f;
// A stroke point more than this many board sizes beyond an edge of the board is clamped to that
// distance (one log line per stroke); a point that is not a number is dropped.
inline constexpr float kVLSDrawingPointReach = 1.0f;
// Most raw stroke points a board gathers before it renders them, drawn or not.
inline constexpr std::size_t kVLSDrawingRawPointsMax = 4096;

// Linkers: probabilities are percentages; a random draw is taken modulo this range.
inline constexpr long kVLSLinkerPercentRange = 100;

// vorlen-play: highest --fps, and the longest line of an events file (bytes).
inline constexpr int kPlayFpsMax = 1000;
inline constexpr std::size_t kPlayEventLineMax = 65536;

// vorlen-view: the --scale range, the largest window side in pixels, the most frames run at once
// to catch up with the real clock (beyond it the page runs slower than real time), how long the
// project's files must stay unchanged before a reload (milliseconds), and the most changed files
// one reload names in the log (the rest are counted in one line).
inline constexpr double kViewScaleMin = 0.1;
inline constexpr double kViewScaleMax = 8.0;
inline constexpr int kViewWindowSideMax = 16384;
inline constexpr int kViewCatchUpFramesMax = 6;
inline constexpr int kViewWatchSettleMs = 100;
inline constexpr std::size_t kViewWatchLoggedFilesMax = 64;

// Deepest nesting of links the player walks recursively (children of graphic groups, members of
// action groups): a link that nests deeper is dropped when its table loads, with a log line.
inline constexpr unsigned kVLSLinkDepthMax = 128;
// Log lines of dropped links one table gets; further drops are counted in one last line.
inline constexpr unsigned kVLSLinkDropLogMax = 16;
// Most symbols shown inside one another through symbol sprites, the page included, and most
// sub-projects nested inside one another; deeper ones are not shown (a log line).
inline constexpr unsigned kVLSSymbolNestingMax = 16;
inline constexpr unsigned kVLSSubProjectNestingMax = 8;
// Most actions calling one another at once (triggers, interrupts, delivered messages); a call
// nested deeper is dropped with a log line.
inline constexpr unsigned kVLSActionNestingMax = 64;
// Longest page transition and prologue delay of a page move (seconds); longer ones are cut to it.
inline constexpr float kVLSTransitionDurationMax = 10.0f;
// Longest duration and latest start time of an action (seconds); larger values are cut to it.
inline constexpr float kVLSActionDurationMax = 86400.0f;
// Most slices a sliced sound may list (code 401) and most frames a sprite sheet may list (code
// 401); a holder that lists more is inert (it plays or shows nothing), with one log line.
inline constexpr std::size_t kVLSAudioSlicesMax = 4096;
inline constexpr std::size_t kVLSSpriteSheetFramesMax = 4096;
// What the page on the screen may take in all (see VLSPageBudget): the pixels of the pictures
// its image holders decode, half the pictures' live budget so that the page leaving and the page
// coming both fit during a transition, and the particles all its particle systems may hold at
// once. A picture or particle system beyond its page's budget is inert (one log line).
inline constexpr unsigned long long kVLSPagePixelsMax = 1ull << 23;
inline constexpr unsigned long long kVLSPageParticlesMax = 50000;
// Longest run of segments an engine action chains one inside the next; longer paths are built
// as a balanced tree of such runs, so nesting stays shallow.
inline constexpr std::size_t kVLSActionChainRunMax = 32;
// Scripts. Frames the script stack reserves room for at once (it grows beyond).
inline constexpr std::size_t kVLSScriptStackCapacity = 64;
// Deepest nesting of script function calls; a call beyond it yields undefined with one log line.
inline constexpr std::size_t kVLSScriptCallDepthMax = 200;
// Deepest nesting of syntax-tree nodes evaluating inside one another (a tree that is too deep,
// or one whose children lead back to itself); deeper nodes yield undefined with one log line.
inline constexpr unsigned kVLSScriptNodeDepthMax = 3000;
// Deepest node below a loop, or in a function body, that a lowered form covers; deeper ones run
// as tree nodes (a deeper function body is not lowered).
inline constexpr unsigned kVLSScriptLoweringDepthMax = 256;
// Operands a lowered number expression holds at once; an expression needing more stays a tree.
inline constexpr unsigned kVLSScriptLoweredOperandsMax = 16;
// Registers (arguments, constants, intermediate numbers) of one lowered function call, and the
// arguments it reads or passes; a function needing more is not lowered.
inline constexpr unsigned kVLSScriptLoweredRegistersMax = 64;
inline constexpr unsigned kVLSScriptLoweredArgumentsMax = 16;
// Name/value pairs one statement of the name/value store writes (two bound parameters each,
// far below the database's limit on parameters).
inline constexpr std::size_t kVLSEnvPairsPerStatementMax = 200;
// Most rounds one run of a loop makes; a loop that would go on stops there with one log line.
inline constexpr std::uint64_t kVLSScriptLoopRoundsMax = std::uint64_t{1} << 24;
// Longest text a script string may hold (bytes); a concatenation beyond it is cut to it with one
// log line.
inline constexpr std::size_t kVLSScriptStringMax = std::size_t{16} << 20;
// Deepest nesting of variable notifications (an observer writing a variable whose observers
// write back); deeper writes store their value but notify nobody, with one log line.
inline constexpr unsigned kVLSNotificationDepthMax = 64;
// Largest magnitude of a native view's frame values (points) handed to the host; a frame beyond
// it, or one that is not a number, is clamped to it (0 for not a number).
inline constexpr float kVLSViewFrameMax = 100000.0f;

// Data tables. Rows a table's deletion of every row reads at a time.
inline constexpr unsigned kVLSTableDeleteWindow = 20;
// Largest seed property list of a table (bytes) and most rows it may seed; a larger one seeds
// nothing, with one log line.
inline constexpr std::uintmax_t kVLSTableSeedFileMax = std::uintmax_t{8} << 20;
inline constexpr std::size_t kVLSTableSeedRowsMax = 100000;
// Most column definitions of one table; a table with more gets no database (a log line).
inline constexpr std::size_t kVLSTableColumnsMax = 256;
// Largest file an import may store (bytes); a larger one stores nothing, with one log line.
inline constexpr std::uintmax_t kVLSImportFileMax = std::uintmax_t{64} << 20;
// Most freed blocks of one size the table rows' pool keeps for reuse (rows and their cells are
// made and freed by the thousand when tables are read); beyond it blocks go back to the heap.
inline constexpr std::size_t kVLSTablePoolBlocksMax = 32768;
// Most prepared statements a database keeps for reuse; when full, the kept ones are dropped.
inline constexpr std::size_t kVLSStatementCacheMax = 64;
// Most copies one replicate action makes; further calls make none (one log line).
inline constexpr std::size_t kVLSReplicasMax = 4096;

} // namespace vorlen
