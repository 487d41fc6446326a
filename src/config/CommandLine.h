#pragma once
// The key=value switches of the command line (quiet=1, Uninstall=1, TARGETDIR=..., NUM=...).
#include <map>
#include <string>
#include <vector>

// Keys compare exactly and case-sensitively; keys and values are never empty.
using SwitchMap = std::map<std::wstring, std::wstring>;

// Fills the map from the full command line, program path included.
void ParseCommandLine(const std::wstring& commandLine, SwitchMap& map);

// True when the last word for key on the command line gives it no value ("TARGETDIR="): the
// map skips such a word, so a later caller would not know it was there.
bool LastValueIsEmpty(const std::wstring& commandLine, const std::wstring& key);

// The steps of the parse, for the switches that are not key=value pairs.
std::wstring StripProgramPath(const std::wstring& commandLine);
std::vector<std::wstring> SplitCommandLineWords(const std::wstring& arguments);

// A TARGETDIR value as a folder: leading then trailing double quotes, then trailing backslashes removed.
std::wstring TargetDirFromSwitch(const std::wstring& value);
// A LOG value as the diagnostic log's file: its double quotes and trailing backslashes removed.
std::wstring LogPathFromSwitch(const std::wstring& value);
// A NUM value: leading blanks, an optional sign, digits up to the first other character; 0 without digits.
int NumFromSwitch(const std::wstring& value);

// The command line read once, into what the run needs of it.
struct CommandLineSwitches {
    SwitchMap map;               // the key=value pairs, LOG= left out (it is no product switch)
    bool quiet = false;          // any switch but LOG, unless quiet=0
    bool uninstall = false;      // quiet and Uninstall=1
    bool hasTargetDir = false;
    std::wstring targetDir;      // TARGETDIR as a folder (TargetDirFromSwitch)
    bool targetDirEmpty = false; // the last TARGETDIR= gave no value: it names no folder
    bool hasNum = false;
    int num = 0;                 // NUM (NumFromSwitch)
    bool shortcuts = false;      // SHORTCUTS=1
    std::wstring logPath;        // LOG= (LogPathFromSwitch); empty: the default log
};

// Reads the full command line, program path included.
CommandLineSwitches ReadCommandLineSwitches(const std::wstring& commandLine);
