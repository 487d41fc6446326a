#pragma once
// A language's translation file (res/texts/<language>.txt), read the way the build reads it:
// the texts of the index by ID, the page templates' and the medium's (Setup.ini's) texts by
// their English text. A kept entry (the English value in every language) has no translation.
#include <map>
#include <optional>
#include <string>

class TranslationFile {
public:
    // False when the file cannot be read or a line is not an entry.
    bool Load(const std::wstring& path);

    const std::map<int, std::optional<std::wstring>>& Texts() const { return texts_; }
    // What a page shows for an English template text: its translation, or the text itself when
    // kept; nothing for a text the file does not name.
    std::optional<std::wstring> PageText(const std::wstring& english) const;
    // The translation of a text of the English medium's Setup.ini; nothing for another text.
    std::optional<std::wstring> MediumText(const std::wstring& english) const;

private:
    bool ParseLine(const std::string& line);

    std::string section_;
    std::map<int, std::optional<std::wstring>> texts_;
    std::map<std::wstring, std::optional<std::wstring>> pageTexts_;
    std::map<std::wstring, std::optional<std::wstring>> mediumTexts_;
};
