#pragma once

// The events file of vorlen-play: one timed event a line, "#" starts a comment (anywhere on the
// line, so a notification or edited text cannot hold "#"), blank lines are skipped. Each line is
// TIME KIND ARGUMENTS, TIME in simulated seconds, never earlier than the line before:
//
//   touch began|moved|ended|cancelled ID X Y [ID X Y ...]   one touch set, surface pixels
//   tap X Y                         touch 1 begins, and ends kTapLength seconds later
//   swipe X0 Y0 X1 Y1 SECONDS       touch 1 begins, moves every frame, ends at the far point
//   accel X Y Z | gyro X Y Z        one motion sample (g)
//   notify MESSAGE                  the host posts MESSAGE (the rest of the line)
//   ui-touch began|ended CODE       a touch on the native view with that UI code
//   edit-done CODE [TEXT]           the text edit with that UI code finished with TEXT
//   background | foreground | quit
//   snapshot FILE                   the rest of the line is the file name
//
// Decisions:
//  - Numbers are read as C locale decimals; coordinates and samples must be finite. Touch ids
//    and UI codes are 32-bit integers; one touch set holds each id once.
//  - A swipe's duration may be 0: it then begins, moves to the far point and ends in one frame.
//  - Words after the arguments an event takes are an error, not ignored.

#include "engine/input/TouchDispatcher.h"

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace vorlen::tools {

struct PlayEvent {
    enum class Kind {
        Touch,
        Tap,
        Swipe,
        Accel,
        Gyro,
        Notify,
        UiTouch,
        EditDone,
        Background,
        Foreground,
        Snapshot,
        Quit,
    };
    struct Finger {
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
    };

    double time = 0.0;
    // Line of the events file, 1-based.
    std::size_t line = 0;
    Kind kind = Kind::Quit;
    // touch: phase and set; ui-touch: Began or Ended.
    engine::TouchPhase phase = engine::TouchPhase::Began;
    std::vector<Finger> fingers;
    // tap: x0 y0; swipe: from, to and duration.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    double duration = 0.0;
    // accel, gyro.
    double x = 0.0, y = 0.0, z = 0.0;
    // ui-touch, edit-done.
    int code = 0;
    // notify: the message; edit-done: the text; snapshot: the file.
    std::string text;
};

class EventScript {
public:
    // Seconds from a tap's beginning to its end.
    static constexpr double kTapLength = 0.05;

    // Reads every line of `in`. False at the first line that does not parse, with
    // "NAME:LINE: what is wrong" in *error; `name` is the file name shown.
    static bool parse(std::istream& in, const std::string& name, std::vector<PlayEvent>* events,
                      std::string* error);
    // Reads a file, "-" reading standard input. False with one line in *error when the file
    // cannot be read or a line does not parse.
    static bool load(const std::string& path, std::vector<PlayEvent>* events, std::string* error);
};

} // namespace vorlen::tools
