#include "framework/DialogTemplateSize.h"

#include "framework/DeviceContexts.h"
#include "framework/UniqueResource.h"

#include <cstring>

namespace {
// The fixed start of an extended template (DLGTEMPLATEEX), as the resource holds it.
#pragma pack(push, 1)
struct ExtendedTemplateHeader {
    WORD version;
    WORD signature;
    DWORD helpId;
    DWORD exStyle;
    DWORD style;
    WORD items;
    short x, y, cx, cy;
};
#pragma pack(pop)

// Reads the words of the template one by one, never past its end.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}

    bool Word(WORD& value) {
        if (at_ + sizeof(WORD) > size_) return false;
        std::memcpy(&value, data_ + at_, sizeof(WORD));
        at_ += sizeof(WORD);
        return true;
    }
    bool Byte(BYTE& value) {
        if (at_ + 1 > size_) return false;
        value = data_[at_++];
        return true;
    }
    // A text up to its terminating zero, kept in text (cut to its size) when given.
    bool Text(wchar_t* text = nullptr, size_t units = 0) {
        for (size_t length = 0;; ++length) {
            WORD unit = 0;
            if (!Word(unit)) return false;
            if (text && length < units) text[length] = static_cast<wchar_t>(unit);
            if (unit == 0) break;
        }
        if (text && units) text[units - 1] = L'\0';
        return true;
    }
    // A menu or class field: nothing (0), an ordinal (0xFFFF and a word) or a name.
    bool NameOrOrdinal() {
        WORD first = 0;
        if (!Word(first)) return false;
        if (first == 0) return true;
        if (first == 0xFFFF) return Word(first);
        at_ -= sizeof(WORD);
        return Text();
    }

private:
    const BYTE* data_;
    size_t size_;
    size_t at_;
};

struct TemplateFont {
    WORD points = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    wchar_t face[LF_FACESIZE] = L"";
};

bool ReadTemplate(const BYTE* data, size_t size, ExtendedTemplateHeader& header, TemplateFont& font) {
    if (size < sizeof header) return false;
    std::memcpy(&header, data, sizeof header);
    if (header.version != 1 || header.signature != 0xFFFF || !(header.style & DS_SETFONT)) return false;
    TemplateReader reader(data, size, sizeof header);
    return reader.NameOrOrdinal() && reader.NameOrOrdinal() && reader.Text() && reader.Word(font.points) &&
           reader.Word(font.weight) && reader.Byte(font.italic) && reader.Byte(font.charset) &&
           reader.Text(font.face, LF_FACESIZE);
}

// The dialog base units of the font: the average width of the Latin letters, rounded as the
// dialog manager rounds it, and the font's height.
bool BaseUnits(const TemplateFont& font, SIZE& units) {
    CClientDC screen(nullptr);
    if (!screen.Get()) return false;
    LOGFONTW description{};
    description.lfHeight = -MulDiv(font.points, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
    description.lfWeight = font.weight;
    description.lfItalic = font.italic;
    description.lfCharSet = font.charset;
    std::memcpy(description.lfFaceName, font.face, sizeof description.lfFaceName);
    UniqueFont handle(CreateFontIndirectW(&description));
    if (!handle) return false;
    CSelectObject selection(screen.Get(), handle.Get());
    if (!selection.Succeeded()) return false;
    TEXTMETRICW metrics{};
    SIZE letters{};
    const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (!GetTextMetricsW(screen.Get(), &metrics) || !GetTextExtentPoint32W(screen.Get(), kLetters, 52, &letters))
        return false;
    units.cx = (letters.cx / 26 + 1) / 2;
    units.cy = metrics.tmHeight;
    return units.cx > 0 && units.cy > 0;
}
}  // namespace

bool DialogTemplateClientSize(HINSTANCE module, UINT templateId, SIZE& size) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD bytes = found ? SizeofResource(module, found) : 0;
    ExtendedTemplateHeader header{};
    TemplateFont font;
    SIZE units{};
    if (!data || !ReadTemplate(data, bytes, header, font) || !BaseUnits(font, units)) return false;
    size.cx = MulDiv(header.cx, units.cx, 4);
    size.cy = MulDiv(header.cy, units.cy, 8);
    return size.cx > 0 && size.cy > 0;
}
