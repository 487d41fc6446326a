/*
 * Resolves the texts of a run in one go and keeps them as strings of its own, so that later steps
 * need no further lookup.
 */
#include "uninstaller/UninstallTexts.h"

#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"
#include "texts/LocalizedText.h"

UninstallTexts UninstallTexts::Load() {
    UninstallTexts texts;
    texts.productName = TrimWhitespace(ResolveText(Texts::ProductDisplayName));
    texts.productKeyName = TrimWhitespace(ResolveText(Texts::ProductKeyName));
    texts.succeeded = ResolveText(Texts::UninstallSucceeded);
    texts.incomplete = ResolveText(Texts::UninstallIncomplete);
    texts.progress = ResolveText(Texts::UninstallProgress);
    // Written after trimming, so the log quotes the product and key names exactly as the run will
    // use them.
    DiagnosticLog::Write(L"resource library " + LogQuote(ResourceLibraryPath()) +
                         (TextModule ? L" loaded" : L" not loaded: built-in English texts are used") + L"; product " +
                         LogQuote(texts.productName) + L", key name " + LogQuote(texts.productKeyName));
    return texts;
}
