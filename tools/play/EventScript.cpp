/*
 * Turns timed input events written as text into PlayEvent records. load chooses between standard
 * input and a file and hands the stream to parse, which reads it line by line, cuts off the
 * comment, splits the rest into Words and has parseLine fill in one event. parse itself keeps the
 * rules that span lines: the line number shown in messages and the order of the times. parseLine
 * reports a bare reason, and parse puts the source name and line number in front of it. The first
 * bad line ends the reading, and the caller's vector is written only after the whole input has
 * passed.
 */
#include "tools/play/EventScript.h"

#include "tools/play/NumberText.h"
#include "vorlen/core/VLSLimits.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace vorlen::tools {
namespace {

// One line cut into words, each remembering where it starts so that "the rest of the line" can
// be taken from any word on.
struct Words {
    std::string text;
    std::vector<std::pair<std::size_t, std::string>> words;

    // Stores each word with its offset in text: "1 tap 5 6" gives offsets 0, 2, 6 and 8.
    explicit Words(std::string line) : text(std::move(line)) {
        std::size_t i = 0;
        while (i < text.size()) {
            // The cast matters for bytes above 127: where char is signed they would be negative,
            // and std::isspace is undefined for such values.
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            if (i >= text.size())
                break;
            const std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            words.emplace_back(start, text.substr(start, i - start));
        }
    }
    std::size_t size() const { return words.size(); }
    const std::string& operator[](std::size_t i) const { return words[i].second; }
    // From word i to the end of the line, without the blanks at its end; "" past the last word.
    std::string restFrom(std::size_t i) const {
        if (i >= words.size())
            return {};
        // Cuts from the original text rather than joining words, so blanks inside a message
        // survive: "3 notify a  b " from word 2 gives "a  b", both inner blanks kept.
        std::string rest = text.substr(words[i].first);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
            rest.pop_back();
        return rest;
    }
};

// std::from_chars also accepts "inf" and "nan" for a double, so a successful parse alone does not
// make the number finite.
bool parseFinite(const std::string& text, double* value) {
    return parseWhole(text, value) && std::isfinite(*value);
}

bool parseCoordinate(const std::string& text, float* value) {
    double d = 0.0;
    // The bound keeps the narrowing below within the range of float, whose largest value is about
    // 3.4e38; converting a double beyond that is undefined.
    if (!parseFinite(text, &d) || std::fabs(d) > 1e30)
        return false;
    *value = static_cast<float>(d);
    return true;
}

bool parseTouchPhase(const std::string& word, engine::TouchPhase* phase) {
    if (word == "began")
        *phase = engine::TouchPhase::Began;
    else if (word == "moved")
        *phase = engine::TouchPhase::Moved;
    else if (word == "ended")
        *phase = engine::TouchPhase::Ended;
    else if (word == "cancelled")
        *phase = engine::TouchPhase::Cancelled;
    else
        return false;
    return true;
}

// Parses one line without its comment; false with the reason in *why. One branch per event kind,
// kept in one function so that the whole grammar of the events file reads in one place.
bool parseLine(const Words& w, PlayEvent* event, std::string* why) {
    using Kind = PlayEvent::Kind;
    auto fail = [why](const std::string& text) {
        *why = text;
        return false;
    };
    // Reads w[0] unchecked, so the caller must pass a line with at least one word; parse skips the
    // others.
    if (!parseFinite(w[0], &event->time) || event->time < 0.0)
        return fail("\"" + w[0] + "\" is not a time (seconds, 0 or more)");
    if (w.size() < 2)
        return fail("no event after the time");
    const std::string& kind = w[1];
    // Checks the count of words after the kind.
    auto takes = [&](std::size_t count, const char* form) {
        // The subtraction is unsigned and relies on the size check above. For tap, which takes 2,
        // "1 tap 10" leaves 1 and reports what is needed, while "1 tap 10 20 30" leaves 3 and
        // names w[4], "30", the first surplus word.
        if (w.size() - 2 == count)
            return true;
        *why = w.size() - 2 < count
                   ? kind + " needs " + form
                   : "unexpected \"" + w[2 + count] + "\" after " + kind + " " + form;
        return false;
    };
    auto coordinate = [&](std::size_t i, float* value) {
        if (parseCoordinate(w[i], value))
            return true;
        *why = "\"" + w[i] + "\" is not a coordinate (a finite number of pixels)";
        return false;
    };
    auto number = [&](std::size_t i, double* value) {
        if (parseFinite(w[i], value))
            return true;
        *why = "\"" + w[i] + "\" is not a finite number";
        return false;
    };
    auto uiCode = [&](std::size_t i) {
        if (parseWhole(w[i], &event->code))
            return true;
        *why = "\"" + w[i] + "\" is not a UI code (a 32-bit integer)";
        return false;
    };

    if (kind == "touch") {
        event->kind = Kind::Touch;
        if (w.size() < 3 || !parseTouchPhase(w[2], &event->phase))
            return fail("touch needs a phase: began, moved, ended or cancelled");
        // The size 3 test is separate because 0 % 3 is 0, which would let a touch without fingers
        // through. "2 touch began 1 100 200" has 6 words, so 3 remain: one triple.
        if (w.size() == 3 || (w.size() - 3) % 3 != 0)
            return fail("touch " + w[2] + " needs one or more \"ID X Y\" triples");
        std::set<int> ids;
        for (std::size_t i = 3; i < w.size(); i += 3) {
            PlayEvent::Finger finger;
            if (!parseWhole(w[i], &finger.id))
                return fail("\"" + w[i] + "\" is not a touch id (a 32-bit integer)");
            // Compares the parsed numbers, not the words, so "1" and "+1" count as the same id.
            if (!ids.insert(finger.id).second)
                return fail("touch id " + w[i] + " appears twice in one touch set");
            // coordinate has already written the reason, so a plain false is enough here.
            if (!coordinate(i + 1, &finger.x) || !coordinate(i + 2, &finger.y))
                return false;
            event->fingers.push_back(finger);
        }
        return true;
    }
    if (kind == "tap") {
        event->kind = Kind::Tap;
        // takes has to come first: the short circuit then keeps coordinate from indexing words
        // that are not there.
        return takes(2, "X Y") && coordinate(2, &event->x0) && coordinate(3, &event->y0);
    }
    if (kind == "swipe") {
        event->kind = Kind::Swipe;
        if (!takes(5, "X0 Y0 X1 Y1 SECONDS") || !coordinate(2, &event->x0) ||
            !coordinate(3, &event->y0) || !coordinate(4, &event->x1) || !coordinate(5, &event->y1))
            return false;
        if (!parseFinite(w[6], &event->duration) || event->duration < 0.0)
            return fail("\"" + w[6] + "\" is not a duration (seconds, 0 or more)");
        return true;
    }
    if (kind == "accel" || kind == "gyro") {
        event->kind = kind == "accel" ? Kind::Accel : Kind::Gyro;
        return takes(3, "X Y Z") && number(2, &event->x) && number(3, &event->y) &&
               number(4, &event->z);
    }
    if (kind == "notify") {
        event->kind = Kind::Notify;
        event->text = w.restFrom(2);
        if (event->text.empty())
            return fail("notify needs a message");
        return true;
    }
    if (kind == "ui-touch") {
        event->kind = Kind::UiTouch;
        if (w.size() < 3 || (w[2] != "began" && w[2] != "ended"))
            return fail("ui-touch needs a phase: began or ended");
        event->phase = w[2] == "began" ? engine::TouchPhase::Began : engine::TouchPhase::Ended;
        if (w.size() < 4)
            return fail("ui-touch " + w[2] + " needs a UI code");
        if (w.size() > 4)
            return fail("unexpected \"" + w[4] + "\" after ui-touch " + w[2] + " CODE");
        return uiCode(3);
    }
    if (kind == "edit-done") {
        event->kind = Kind::EditDone;
        // Only the code is required. With three words restFrom(3) gives "", so an edit that
        // finishes with empty text is accepted.
        if (w.size() < 3)
            return fail("edit-done needs a UI code");
        event->text = w.restFrom(3);
        return uiCode(2);
    }
    if (kind == "snapshot") {
        event->kind = Kind::Snapshot;
        event->text = w.restFrom(2);
        if (event->text.empty())
            return fail("snapshot needs a file name");
        return true;
    }
    if (kind == "background" || kind == "foreground" || kind == "quit") {
        event->kind = kind == "background"   ? Kind::Background
                      : kind == "foreground" ? Kind::Foreground
                                             : Kind::Quit;
        // With a count of 0 the "needs" message cannot arise, so the empty form shows up only in
        // the message about a surplus word.
        return takes(0, "");
    }
    return fail("unknown event \"" + kind + "\"");
}

} // namespace

bool EventScript::parse(std::istream& in, const std::string& name, std::vector<PlayEvent>* events,
                        std::string* error) {
    std::vector<PlayEvent> result;
    std::string line;
    std::size_t number = 0;
    // Times cannot be negative, so starting at 0 lets any valid first time pass.
    double previous = 0.0;
    auto fail = [&](const std::string& why) {
        *error = name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Measured before the comment is removed, so a long comment counts towards the limit too;
        // the NUL check below covers comments in the same way.
        if (line.size() > kPlayEventLineMax)
            return fail("line longer than " + std::to_string(kPlayEventLineMax) + " bytes");
        if (line.find('\0') != std::string::npos)
            return fail("the line holds a NUL byte");
        // Cuts at the first '#' even inside a word: "5 notify a#b" carries the message "a".
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        const Words words(line);
        // Blank and comment-only lines have already been counted, so the numbers in messages match
        // the lines of the file.
        if (words.size() == 0)
            continue;
        PlayEvent event;
        event.line = number;
        std::string why;
        if (!parseLine(words, &event, &why))
            return fail(why);
        // Equal times are allowed and keep their order in the file: 1.0 followed by 1.0 passes,
        // 1.0 followed by 0.5 does not.
        if (event.time < previous) {
            std::ostringstream text;
            text << "time " << words[0] << " is earlier than the time of the event before ("
                 << previous << ")";
            return fail(text.str());
        }
        previous = event.time;
        result.push_back(std::move(event));
    }
    // getline stops the loop both at the end of the input and on a failed read; only the latter
    // sets badbit, and without this test a partly read script would count as complete.
    if (in.bad()) {
        *error = name + ": read error";
        return false;
    }
    *events = std::move(result);
    return true;
}

bool EventScript::load(const std::string& path, std::vector<PlayEvent>* events,
                       std::string* error) {
    if (path == "-")
        return parse(std::cin, "standard input", events, error);
    // This overload reports through the error code instead of throwing. A missing path gives false
    // and goes on to the open below, which produces the message.
    std::error_code ignored;
    // On some platforms opening a directory as a stream succeeds and only reading fails, so it is
    // caught here with a clearer reason.
    if (std::filesystem::is_directory(path, ignored)) {
        *error = path + ": cannot read the events file: it is a directory";
        return false;
    }
    // Binary mode leaves the '\r' of a CRLF line end in place; Words treats it as a blank, so it
    // reaches neither words nor texts.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open the events file: " + std::strerror(errno);
        return false;
    }
    return parse(in, path, events, error);
}

} // namespace vorlen::tools
