#pragma once

// One run of vorlen-view: the player of vorlen-play (a PlaySession: the same checks, host,
// launch, frames, input paths, trace and screen) in a window on the real clock.
//
// Order of a run:
//  1. the session's checks (the same exit codes and lines as vorlen-play, "vorlen-view: ...");
//  2. SDL's video (no display: exit 2 with one line) and audio (no device: one log line, then
//     silence);
//  3. the session is wired and launched (a project that does not load: exit 3 with its line);
//     the window opens at --size times --scale;
//  4. frames of 1/60 s, as many as the real clock has run since the start (at most
//     kViewCatchUpFramesMax at once: a page slower than real time runs slower, it does not
//     fall ever further behind); input between frames; each frame's mix to the audio output;
//  5. Escape or closing the window quits ("quit", exit 0); a project that ends by itself closes
//     the window ("exit", exit 0).
//
// Input: the left button is finger 1 in surface pixels (began, moved, ended); with Ctrl held at
// the press, finger 2 follows at the point mirrored about the surface's centre (both shown on
// the picture). Left/A, Right/D, Up and Down swipe across the middle; S shakes; B and F send the
// application to the background and back.
//
// --watch: the project's folders are watched; when files change (and have settled), one log
// line per file, then the project is reloaded on the page it showed (or its start page when
// that page's file is gone) and one log line says what was reloaded. A changed project file that
// no longer reads keeps the running version; a reload that fails keeps the last picture; either
// way the error line is in the title and the log, until a later change loads.
//
// Host requests that need a person (imports, opening an address, the quit dialog) are logged
// and answered as the desktop host answers them headless.
//
// Decisions:
//  - Without --trace the view writes no trace (vorlen-play's default, standard output, is the
//    terminal the window was started from).
//  - Background and foreground change only the application's state: frames go on running, as
//    they do in vorlen-play.

#include "tools/view/ViewOptions.h"

#include <ostream>

namespace vorlen::tools {

class ViewRun {
public:
    // Answers the exit status; every problem is one line "vorlen-view: ..." on `err`.
    static int run(const ViewOptions& options, std::ostream& err);
};

} // namespace vorlen::tools
