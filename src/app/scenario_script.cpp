/*
 * Reads a scenario text into a list of commands and refuses it at the first line that does not
 * fit. LoadScenario reads the file, and ParseScenario cuts it into lines, drops the comments and
 * gives the rest to ParseLine. ParseLine splits a line into words, finds the command in kForms,
 * checks the words one by one against the form's letters with CheckArg, and then makes the checks
 * that need a name or several arguments. The arguments stay strings: the runner converts them
 * later through Number, ScenarioPoints and the name lookups, and relies on the checks made here.
 */
#include "app/scenario_script.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/engine/printable.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"

namespace {

// What each argument must look like:
//   N  a finite number            K  a key name             L  key names joined by ","
//   B  a gamepad button name      S  "L" or "R"             W  one word (object name, key)
//   O  a comparison operator      Y  "yes" or "no"          P  "int", "float" or "string"
//   V  screen points "X,Y" joined by ";"        E  "elsewhere"
//   F  a file beside the scenario (relative)    D  a path inside the data folder
//   T  the rest of the line (may hold spaces)               ?  the arguments after are optional
//   H  "left" or "right"                                    C  a reading of the player's car
struct Form {
    const char* name;
    const char* args;
    // Added to the messages about wrong arguments, so it should agree with the letters in `args`.
    const char* usage;
};

// The parser knows a command only by its row here; the runner needs a matching branch in Execute
// or ExecuteMap. The letters are read from left to right: "NN?N" takes two numbers and perhaps a
// third. "T" takes the rest of the line, so it has to be the last letter.
constexpr std::array kForms = {
    Form{"wait", "N", "wait SECONDS"},
    Form{"key", "KN", "key NAME SECONDS"},
    Form{"keys", "LN", "keys NAME,NAME,... SECONDS"},
    Form{"pad", "BN", "pad BUTTON SECONDS"},
    Form{"stick", "NNN", "stick LX LY SECONDS"},
    Form{"trigger", "SNN", "trigger L|R VALUE SECONDS"},
    Form{"pad-connect", "", "pad-connect"},
    Form{"back", "", "back"},
    Form{"platform", "W", "platform desktop|android"},
    Form{"pad-disconnect", "", "pad-disconnect"},
    Form{"click", "W", "click NAME"},
    Form{"touch", "NNN", "touch X Y SECONDS"},
    Form{"touches", "VN", "touches X,Y;X,Y;... SECONDS"},
    Form{"drag", "NNNNN", "drag X1 Y1 X2 Y2 SECONDS"},
    Form{"drive-to", "NN?N", "drive-to X Z [SECONDS]"},
    Form{"place", "NNNN", "place X Y Z HEADING"},
    Form{"drift-circle", "NNNHN", "drift-circle X Z RADIUS left|right SECONDS"},
    Form{"drift-hold", "N", "drift-hold SECONDS"},
    Form{"set-pref", "WPT", "set-pref KEY int|float|string VALUE"},
    Form{"expect-pref", "WOT", "expect-pref KEY =|!=|<|<=|>|>= VALUE"},
    Form{"expect-active", "WY", "expect-active NAME yes|no"},
    Form{"expect-text", "WT", "expect-text NAME TEXT"},
    Form{"expect-match", "WT", "expect-match NAME PATTERN"},
    Form{"expect-log", "T", "expect-log TEXT"},
    Form{"expect-near", "WNNNN", "expect-near NAME X Y Z RADIUS"},
    Form{"expect-at", "WNNN", "expect-at NAME X Y RADIUS"},
    Form{"expect-far", "WNNNN", "expect-far NAME X Y Z RADIUS"},
    Form{"expect-number", "WON", "expect-number NAME =|!=|<|<=|>|>= VALUE"},
    Form{"expect-car", "CON",
         "expect-car speed|gear|rpm|slide|kerbs|hits|road =|!=|<|<=|>|>= VALUE"},
    Form{"print-pref", "W", "print-pref KEY"},
    Form{"print-text", "W", "print-text NAME"},
    Form{"shot", "W", "shot FILE"},
    Form{"scroll", "N", "scroll NOTCHES"},
    Form{"restart", "?E", "restart [elsewhere]"},
    Form{"put-file", "FD", "put-file SOURCE DEST"},
    Form{"click-map-icon", "W", "click-map-icon ID"},
    Form{"expect-map-icon", "WY", "expect-map-icon ID yes|no"},
    Form{"expect-revealed", "NNY", "expect-revealed X Z yes|no"},
    Form{"follow-route", "?N", "follow-route [SECONDS]"},
    Form{"print-map", "", "print-map"},
};

// One entry of a lookup table: the name as a script writes it, and the enum value as an int.
struct Named {
    const char* name;
    int value;
};

template <class E>
constexpr Named N(const char* name, E value) {
    return {name, static_cast<int>(value)};
}

using engine::PadButton;
constexpr Named kButtons[] = {
    N("South", PadButton::South),
    N("East", PadButton::East),
    N("West", PadButton::West),
    N("North", PadButton::North),
    N("Start", PadButton::Start),
    N("Select", PadButton::Select),
    N("LeftShoulder", PadButton::LeftShoulder),
    N("RightShoulder", PadButton::RightShoulder),
    N("LeftStickPress", PadButton::LeftStickPress),
    N("RightStickPress", PadButton::RightStickPress),
    N("DpadUp", PadButton::DpadUp),
    N("DpadDown", PadButton::DpadDown),
    N("DpadLeft", PadButton::DpadLeft),
    N("DpadRight", PadButton::DpadRight),
};

// Names must match exactly, capitals included. `out` is left alone when the name is not in the
// table.
template <size_t Count>
bool Lookup(const Named (&table)[Count], const std::string& name, int& out) {
    for (const Named& n : table)
        if (name == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

// The whole word must be the number: "12abc" stops early and is refused, and so are "+5" and " 5",
// which from_chars does not take. It does read "inf" and "nan", so these are refused by the test
// for a finite value. The locale plays no part.
bool ParseFinite(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A value the game stores as a 32-bit float: out of its range (1e39, 1e-50) is refused rather
// than rounded to infinity or zero.
bool ParseFloat32(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && ptr == end && std::isfinite(v);
}

// The whole word again: "1.5" stops at the point, and 2147483648 is one too large.
bool ParseInt32(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && ptr == end;
}

// A word of a line: its text and where it ends in the line. A word in double quotes may hold
// spaces (an object named "Main Camera"); its text is what lies between the quotes.
struct Word {
    std::string text;
    size_t end = 0;
    bool quoted = false;
};

// Words are separated by spaces and tabs only: the line holds no other control characters by
// the time it is split (ParseScenario refuses them). A quote that is never closed is a plain
// character of its word (a text at the end of the line may hold one).
std::vector<Word> SplitWords(const std::string& line) {
    std::vector<Word> words;
    for (size_t pos = line.find_first_not_of(" \t"); pos != std::string::npos;) {
        Word w;
        // Looks for the closing quote only when the word begins with one. In `click "Main Camera"`
        // the quotes are at 6 and 18, so the text is the 11 characters between them and the word
        // ends at 19.
        const size_t close = line[pos] == '"' ? line.find('"', pos + 1) : std::string::npos;
        if (close != std::string::npos) {
            w = {line.substr(pos + 1, close - pos - 1), close + 1, true};
        } else {
            const size_t end = line.find_first_of(" \t", pos);
            // Without a further blank the word runs to the end of the line; substr cuts the huge
            // length down by itself.
            w = {line.substr(pos, end - pos), end == std::string::npos ? line.size() : end, false};
        }
        pos = line.find_first_not_of(" \t", w.end);
        words.push_back(std::move(w));
    }
    return words;
}

// The text after the first `skip` words of a line, without its leading blanks.
std::string RestAfterWords(const std::string& line, const std::vector<Word>& words, size_t skip) {
    // Takes the raw line, not the words joined again, so blanks within and after the text are
    // kept, and so are its quotes. ExpectPref depends on these quotes to tell the text "12" from
    // the number 12.
    if (skip == 0 || skip > words.size()) return "";
    const size_t pos = line.find_first_not_of(" \t", words[skip - 1].end);
    return pos == std::string::npos ? "" : line.substr(pos);
}

// A relative path with no "." part and nothing a file name cannot hold; with `mayClimb`, ".."
// parts are taken (a file beside the scenario may sit in a folder next to it).
bool IsRelativeInside(const std::string& path, bool mayClimb) {
    // A slash at the end is tested here because getline drops an empty last part: "a/" would give
    // just "a". The loop below does find the empty part in the middle of "a//b".
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.size() > 400)
        return false;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || (part == ".." && !mayClimb) ||
            part.find('\\') != std::string::npos)
            return false;
    return true;
}

// Checks one word against its form letter; returns what is wrong, or nothing.
std::string CheckArg(char kind, const std::string& word) {
    double d = 0;
    int i = 0;
    switch (kind) {
        case 'N':
            return ParseFinite(word, d) ? "" : "\"" + word + "\" is not a number";
        case 'K':
            return ScenarioKeyByName(word, i) ? "" : "unknown key \"" + word + "\"";
        // Reads the names between the commas. A name may come only once, and the count is tested
        // after adding, so exactly kMaxScenarioKeys keys still pass.
        case 'L': {
            std::set<std::string> named;
            std::string part;
            std::istringstream in(word);
            while (std::getline(in, part, ',')) {
                if (!ScenarioKeyByName(part, i)) return "unknown key \"" + part + "\"";
                if (!named.insert(part).second) return "key \"" + part + "\" is named twice";
                if (named.size() > kMaxScenarioKeys)
                    return "more than " + std::to_string(kMaxScenarioKeys) + " keys at once";
            }
            // getline gives no empty part after a comma at the end, so "A," would pass as "A"
            // without this test. An empty list is tested first, which keeps back() off an empty
            // word.
            return named.empty() || word.back() == ',' ? "unknown key \"\"" : "";
        }
        case 'B':
            return ScenarioPadButtonByName(word, i) ? ""
                                                    : "unknown gamepad button \"" + word + "\"";
        case 'S':
            return word == "L" || word == "R" ? "" : "the trigger is L or R, not \"" + word + "\"";
        case 'O':
            for (const char* op : {"=", "!=", "<", "<=", ">", ">="})
                if (word == op) return "";
            return "\"" + word + "\" is not one of = != < <= > >=";
        case 'Y':
            return word == "yes" || word == "no" ? "" : "expected yes or no, not \"" + word + "\"";
        case 'E':
            return word == "elsewhere" ? "" : "expected \"elsewhere\", not \"" + word + "\"";
        case 'F':
        case 'D':
            return IsRelativeInside(word, kind == 'F')
                       ? ""
                       : "\"" + word + "\" is not a relative path inside " +
                             (kind == 'F' ? "the scenario's folder" : "the data folder");
        // Uses the same function the runner calls later, so what passes here is sure to give
        // points there.
        case 'V': {
            const auto points = ScenarioPoints(word);
            if (!points) return "\"" + word + "\" is not a list of X,Y points joined by \";\"";
            if (points->size() > kMaxScenarioTouches)
                return "more than " + std::to_string(kMaxScenarioTouches) + " touches at once";
            return "";
        }
        case 'H':
            return word == "left" || word == "right"
                       ? ""
                       : "the way round is left or right, not \"" + word + "\"";
        case 'C':
            for (const char* reading : kCarReadings)
                if (word == reading) return "";
            return "\"" + word + "\" is not a reading of the car";
        case 'P':
            return word == "int" || word == "float" || word == "string"
                       ? ""
                       : "the type is int, float or string, not \"" + word + "\"";
        // A letter without a rule of its own, such as W, takes any word; what platform and shot
        // ask beyond that is checked in ParseLine.
        default:
            return "";
    }
}

// Where the line holds a byte below the space other than the tab (a form feed, a NUL, an escape)
// or DEL, or npos.
size_t FirstControlCharacter(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Without the cast, bytes from 0x80 up, as in UTF-8 letters, would be negative where char
        // is signed and would count as control characters.
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
    }
    return std::string::npos;
}

// Short: a long pattern can take the regular expression library very deep.
bool IsPattern(const std::string& pattern) {
    if (pattern.size() > 120) return false;
    try {
        // Compiled only to see whether it throws, so that a bad pattern is reported with its line
        // before the game starts.
        std::regex check(pattern);
        return true;
    } catch (const std::regex_error&) {
        return false;
    }
}

// The name is joined to the shots folder when the picture is saved; without a slash, and not being
// "..", it stays directly in that folder.
bool IsPlainFileName(const std::string& name) {
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A comment starts with "#" at the start of a line or after a blank, so texts such as "#1"
// can still be expected.
size_t CommentStart(const std::string& line) {
    // A "#" inside a word does not count, so "Cone#2" reaches the runner whole.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    return std::string::npos;
}

// Needs a line with at least one word, since it takes the first without asking, and an empty
// `error`, since any text in it at the end counts as a failure. ParseScenario skips blank lines
// and passes a new string for each line.
std::optional<ScenarioCommand> ParseLine(const std::string& line, std::string& error) {
    const std::vector<Word> words = SplitWords(line);
    const std::string name = words.front().text;
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (name == f.name) form = &f;
    if (!form) {
        error = "unknown command \"" + name + "\"";
        return std::nullopt;
    }
    ScenarioCommand c;
    c.name = name;
    const std::string kinds = form->args;
    std::vector<size_t> numbers;  // which arguments are numbers
    size_t word = 1;
    bool optional = false;
    for (char kind : kinds) {
        // Not an argument itself: from here on, running out of words ends the loop instead of
        // being an error.
        if (kind == '?') {
            optional = true;
            continue;
        }
        if (kind == 'T') {
            std::string rest = RestAfterWords(line, words, word);
            // Only expect-text may go without a text, because a label can be expected to show
            // nothing.
            if (rest.empty() && name != "expect-text") {
                error = "missing text; usage: " + std::string(form->usage);
                return std::nullopt;
            }
            c.args.push_back(rest);
            // The text has used up the words that were left, so the test for too many arguments
            // below finds none over.
            word = words.size();
            break;
        }
        if (word >= words.size()) {
            if (optional) break;
            error = "too few arguments; usage: " + std::string(form->usage);
            return std::nullopt;
        }
        // Only an object's name may be quoted (it may hold spaces and "#").
        if (words[word].quoted && kind != 'W') {
            error = "only a name may be quoted; usage: " + std::string(form->usage);
            return std::nullopt;
        }
        // SplitWords leaves an unclosed quote in its word, so a word that still begins with one
        // here was meant as a quoted name. Texts at the end of a line have left the loop above and
        // may begin with a quote.
        if (!words[word].quoted && words[word].text.starts_with('"')) {
            error = "a quoted name is not closed; usage: " + std::string(form->usage);
            return std::nullopt;
        }
        if (std::string why = CheckArg(kind, words[word].text); !why.empty()) {
            error = why + "; usage: " + std::string(form->usage);
            return std::nullopt;
        }
        // Remembers the argument's place before it is added, for the common limit on numbers
        // below.
        if (kind == 'N') numbers.push_back(c.args.size());
        // Grown together with `args`, so that quoted[i] speaks of args[i]; the runner asks it
        // whether "#N" belongs to the name.
        c.quoted.resize(c.args.size() + 1);
        c.quoted.back() = words[word].quoted;
        c.args.push_back(words[word++].text);
    }
    // Words left over after the last letter, as in "back now".
    if (word < words.size()) {
        error = "too many arguments; usage: " + std::string(form->usage);
        return std::nullopt;
    }
    // Checks that need more than one argument, or a sign.
    auto negative = [&](size_t i) { return c.Number(i) < 0; };
    // Which argument is a duration. 99 lies past the end of any argument list, so the checks below
    // pass over a command that has none.
    const size_t timeArg = name == "wait" || name == "drift-hold"                    ? 0
                           : name == "key" || name == "keys" || name == "pad"        ? 1
                           : name == "stick" || name == "touch" || name == "trigger" ? 2
                           : name == "touches"                                       ? 1
                           : name == "drag"                                          ? 4
                           : name == "drift-circle"                                  ? 4
                                                                                     : 99;
    // The same for the optional time limits, which must be above 0, while a duration may be 0.
    const size_t limitArg = name == "drive-to" ? 2 : name == "follow-route" ? 0 : 99;
    const auto tooLarge = [&](size_t i, double limit) {
        return i < c.args.size() && std::fabs(c.Number(i)) > limit;
    };
    // The first check that fails gives the message. Number yields 0 for an argument left out, so
    // the limits of drive-to and follow-route are tested only when they are given; otherwise a
    // plain "drive-to 10 20" would be refused. The cap on times also keeps the runner's frame
    // count within an int: a day of 86,400 s is 5,184,000 frames at 60 Hz. The set-pref and
    // pattern checks are what let the runner convert and compile these arguments without looking
    // again.
    if (timeArg < c.args.size() && negative(timeArg))
        error = "a time cannot be negative";
    else if (tooLarge(timeArg, kMaxScenarioSeconds) || tooLarge(limitArg, kMaxScenarioSeconds))
        error = "a time is at most " + std::to_string(static_cast<int>(kMaxScenarioSeconds)) +
                " seconds (a day of game time)";
    else if (std::any_of(numbers.begin(), numbers.end(),
                         [&](size_t i) { return tooLarge(i, kMaxScenarioNumber); }))
        error = "numbers lie between -" + std::to_string(static_cast<int>(kMaxScenarioNumber)) +
                " and " + std::to_string(static_cast<int>(kMaxScenarioNumber));
    else if (name == "stick" && (std::fabs(c.Number(0)) > 1 || std::fabs(c.Number(1)) > 1))
        error = "stick values lie between -1 and 1";
    else if (name == "trigger" && (c.Number(1) < 0 || c.Number(1) > 1))
        error = "trigger values lie between 0 and 1";
    else if (name == "drive-to" && c.args.size() == 3 && c.Number(2) <= 0)
        error = "the time limit must be above 0";
    else if (name == "follow-route" && c.args.size() == 1 && c.Number(0) <= 0)
        error = "the time limit must be above 0";
    else if ((name == "expect-near" || name == "expect-far") && negative(4))
        error = "the radius cannot be negative";
    else if (name == "expect-at" && negative(3))
        error = "the radius cannot be negative";
    else if (name == "drift-circle" && c.Number(2) < kLeastDriftRadius)
        error = "the circle's radius is at least " + std::to_string(int(kLeastDriftRadius)) + " m";
    else if (name == "set-pref" && c.args[1] == "int" && !ParseInt32(c.args[2]))
        error = "\"" + c.args[2] + "\" is not a 32-bit integer";
    else if (name == "set-pref" && c.args[1] == "float" && !ParseFloat32(c.args[2]))
        error = "\"" + c.args[2] + "\" is not a number in the range of a 32-bit float";
    else if (name == "expect-match" && !IsPattern(c.args[1]))
        error = "\"" + c.args[1] +
                "\" is not a pattern (an ECMAScript regular expression of at most 120 characters)";
    else if (name == "platform" && c.args[0] != "desktop" && c.args[0] != "android")
        error = "the platform is desktop or android, not \"" + c.args[0] + "\"";
    else if (name == "shot" && !IsPlainFileName(c.args[0]))
        error = "a shot is a file name in the --shots folder, without \"/\"";
    if (!error.empty()) return std::nullopt;
    return c;
}

}  // namespace

// Reads "10,20;30,40" as the points (10, 20) and (30, 40). Either all of them are good or nothing
// is returned. The number of points is not limited here but in CheckArg.
std::optional<std::vector<std::array<double, 2>>> ScenarioPoints(const std::string& word) {
    std::vector<std::array<double, 2>> points;
    std::istringstream in(word);
    for (std::string point; std::getline(in, point, ';');) {
        const size_t comma = point.find(',');
        std::array<double, 2> p{};
        // Cuts at the first comma only, so in "1,2,3" the second half is "2,3", which is not a
        // number.
        if (comma == std::string::npos || !ParseFinite(point.substr(0, comma), p[0]) ||
            !ParseFinite(point.substr(comma + 1), p[1]) || std::fabs(p[0]) > kMaxScenarioNumber ||
            std::fabs(p[1]) > kMaxScenarioNumber)
            return std::nullopt;
        points.push_back(p);
    }
    // As with the key names, getline hides an empty part at the end, so a closing ";" is tested by
    // itself. An empty word has given no points and returns before back() is reached.
    if (points.empty() || word.back() == ';') return std::nullopt;
    return points;
}

// An argument that is not there reads as 0, so a caller that must tell the two apart has to look
// at args.size() first.
double ScenarioCommand::Number(size_t i) const {
    double d = 0;
    if (i < args.size()) ParseFinite(args[i], d);
    return d;
}

// `key` is written only when the name is known.
bool ScenarioKeyByName(const std::string& name, int& key) {
    const std::optional<engine::Key> k = engine::KeyFromName(name);
    if (k) key = static_cast<int>(*k);
    return k.has_value();
}

bool ScenarioPadButtonByName(const std::string& name, int& button) {
    return Lookup(kButtons, name, button);
}

// Works on the text alone, without the file's name: `error` begins with the line number, and
// LoadScenario puts the path before it. One bad line refuses the whole script, so a scenario is
// never played in part.
std::optional<ScenarioScript> ParseScenario(const std::string& text, std::string& error) {
    ScenarioScript script;
    if (text.size() > kMaxScenarioBytes) {
        error = "1: the script is larger than the " + std::to_string(kMaxScenarioBytes >> 20) +
                " MiB a scenario may have";
        return std::nullopt;
    }
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Lines may end in "\r\n". The "\r" has to go before the check for control characters,
        // which would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Writes the message and gives back std::nullopt, so a check can return its result
        // directly. The line is cut to kMaxShownLine bytes before it is escaped, and "..." marks
        // the cut.
        auto refuse = [&](const std::string& why) {
            // The line goes to a terminal: its bytes are shown escaped.
            error = std::to_string(number) + ": " + why + ": " +
                    engine::Printable(line.substr(0, kMaxShownLine)) +
                    (line.size() > kMaxShownLine ? "..." : "");
            return std::nullopt;
        };
        if (line.size() > kMaxScenarioLine)
            return refuse("the line is longer than " + std::to_string(kMaxScenarioLine) +
                          " characters");
        // Looks at the whole line, so a control character inside a comment is refused as well.
        if (const size_t bad = FirstControlCharacter(line); bad != std::string::npos)
            return refuse("control character " + engine::Printable(line.substr(bad, 1)) +
                          " in the line (only spaces and tabs separate words)");
        // Without a comment, CommentStart gives npos, and substr then takes the full line.
        std::string body = line.substr(0, CommentStart(line));
        if (body.find_first_not_of(" \t") == std::string::npos) continue;
        std::string why;
        auto command = ParseLine(body, why);
        if (!command) return refuse(why);
        // The game starts on its platform: nothing may come before the line that names it.
        if (command->name == "platform" && !script.commands.empty())
            return refuse("platform comes before every other command");
        // The runner prints both when the command fails. The source is the line as written, with
        // its comment.
        command->line = number;
        command->source = line;
        script.commands.push_back(std::move(*command));
    }
    return script;
}

std::optional<ScenarioScript> LoadScenario(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() +
                (std::filesystem::exists(file, ec) ? " is not a file" : " does not exist");
        return std::nullopt;
    }
    // Asked of the file system before reading, so a huge file is not brought into memory first.
    // ParseScenario tests the size again for texts that come to it another way.
    if (std::filesystem::file_size(file, ec) > kMaxScenarioBytes) {
        error = file.string() + ":1: the script is larger than the " +
                std::to_string(kMaxScenarioBytes >> 20) + " MiB a scenario may have";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file, not `text`: copying an empty file marks `text` as failed but leaves `in`
    // good, so an empty file loads as a script without commands.
    if (!in) {
        error = file.string() + " could not be read";
        return std::nullopt;
    }
    auto script = ParseScenario(text.str(), error);
    // Makes "path:line: reason" out of the parser's "line: reason".
    if (!script) error = file.string() + ":" + error;
    return script;
}
