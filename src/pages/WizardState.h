#pragma once
// What the pages leave for each other and for the chains.

extern int LicenceAccepted;           // 1 once the user accepted the licence; kept between pages
extern int LicenceOpenedFromFeature;  // which page opened the licence page: one of LicenceOpener

// What LicenceOpenedFromFeature holds; the licence page's Back returns there.
enum LicenceOpener : int {
    kLicenceOpenedFromWelcome = 0,
    kLicenceOpenedFromFeature = 1,
};

// Both values back to what they are before the first page.
void ResetWizardState();
