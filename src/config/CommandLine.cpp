#include "config/CommandLine.h"

#include "framework/StringTools.h"

#include <climits>

std::wstring StripProgramPath(const std::wstring& commandLine) {
    // The program path ends as Windows splits the first argument: a leading quoted path at its
    // closing quote, an unquoted one at the first blank or tab.
    if (commandLine.empty()) return commandLine;
    size_t end;
    if (commandLine[0] == L'"') {
        size_t closing = commandLine.find(L'"', 1);
        if (closing == std::wstring::npos) return std::wstring();
        end = closing + 1;
    } else {
        end = commandLine.find_first_of(L" \t");
        if (end == std::wstring::npos) return std::wstring();
    }
    return commandLine.substr(end);
}

// Quotes only hide the blanks between them and stay in the words: a "b c" d gives a, then "b c"
// with its quotes, then d. last is the index of the latest splitting blank, so a run of blanks
// adds no empty word.
std::vector<std::wstring> SplitCommandLineWords(const std::wstring& arguments) {
    std::vector<std::wstring> words;
    const long long length = static_cast<long long>(arguments.size());
    long long last = -1;
    long long i = 0;
    while (i < length) {
        wchar_t c = arguments[i];
        if (c == L'"') {
            size_t closing = arguments.find(L'"', static_cast<size_t>(i) + 1);
            // A quote without a partner counts as an ordinary character, so blanks after it still
            // split.
            i = closing == std::wstring::npos ? i + 1 : static_cast<long long>(closing) + 1;
            continue;
        }
        if (c == L' ') {
            if (i > 0 && i - last > 1) words.push_back(arguments.substr(last + 1, i - last - 1));
            last = i;
        }
        ++i;
    }
    if (last + 1 < length) words.push_back(arguments.substr(last + 1));
    return words;
}

namespace {
// Each word with an "=" as its key and value, trimmed, in command-line order; empty ones too.
std::vector<std::pair<std::wstring, std::wstring>> Pairs(const std::wstring& commandLine) {
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (const std::wstring& raw : SplitCommandLineWords(TrimWhitespace(StripProgramPath(commandLine)))) {
        std::wstring word = TrimWhitespace(raw);
        size_t equals = word.rfind(L'=');
        if (equals == std::wstring::npos) continue;
        pairs.emplace_back(TrimWhitespace(word.substr(0, equals)), TrimWhitespace(word.substr(equals + 1)));
    }
    return pairs;
}
}  // namespace

void ParseCommandLine(const std::wstring& commandLine, SwitchMap& map) {
    map.clear();
    for (const auto& pair : Pairs(commandLine)) {
        if (!pair.first.empty() && !pair.second.empty()) map[pair.first] = pair.second;
    }
}

bool LastValueIsEmpty(const std::wstring& commandLine, const std::wstring& key) {
    bool empty = false;
    for (const auto& pair : Pairs(commandLine)) {
        if (pair.first == key) empty = pair.second.empty();
    }
    return empty;
}

namespace {
// Leading, then trailing double quotes removed: the command line keeps a value's quotes.
std::wstring WithoutQuotes(const std::wstring& value) {
    size_t first = value.find_first_not_of(L'"');
    if (first == std::wstring::npos) return std::wstring();
    std::wstring text = value.substr(first);
    while (!text.empty() && text.back() == L'"') text.pop_back();
    return text;
}
}  // namespace

std::wstring TargetDirFromSwitch(const std::wstring& value) { return RemoveTrailingBackslashes(WithoutQuotes(value)); }

// A trailing backslash would make the file's name a folder's: it is dropped as well.
std::wstring LogPathFromSwitch(const std::wstring& value) { return RemoveTrailingBackslashes(WithoutQuotes(value)); }

CommandLineSwitches ReadCommandLineSwitches(const std::wstring& commandLine) {
    CommandLineSwitches switches;
    ParseCommandLine(commandLine, switches.map);
    auto log = switches.map.find(L"LOG");
    if (log != switches.map.end()) {
        switches.logPath = LogPathFromSwitch(log->second);
        switches.map.erase(log);
    }
    auto quiet = switches.map.find(L"quiet");
    switches.quiet = !switches.map.empty() && (quiet == switches.map.end() || quiet->second != L"0");
    auto uninstall = switches.map.find(L"Uninstall");
    switches.uninstall = switches.quiet && uninstall != switches.map.end() && uninstall->second == L"1";
    auto target = switches.map.find(L"TARGETDIR");
    switches.hasTargetDir = target != switches.map.end();
    if (switches.hasTargetDir) switches.targetDir = TargetDirFromSwitch(target->second);
    switches.targetDirEmpty = LastValueIsEmpty(commandLine, L"TARGETDIR");
    auto num = switches.map.find(L"NUM");
    switches.hasNum = num != switches.map.end();
    if (switches.hasNum) switches.num = NumFromSwitch(num->second);
    auto shortcuts = switches.map.find(L"SHORTCUTS");
    switches.shortcuts = shortcuts != switches.map.end() && shortcuts->second == L"1";
    return switches;
}

int NumFromSwitch(const std::wstring& value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == L' ' || value[i] == L'\t')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) negative = value[i++] == L'-';
    long long number = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i) {
        number = number * 10 + (value[i] - L'0');
        // Holding one past INT_MAX lets a negated overflow land exactly on INT_MIN, while a
        // positive one is cut to INT_MAX below.
        if (number > INT_MAX) number = static_cast<long long>(INT_MAX) + 1;  // saturate, never wrap
    }
    if (negative) number = -number;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}
