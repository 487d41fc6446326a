#include "pages/WizardState.h"

// Start values in ResetWizardState only (see config/SetupConfig.cpp).
int LicenceAccepted;
int LicenceOpenedFromFeature;

void ResetWizardState() {
    LicenceAccepted = 0;
    LicenceOpenedFromFeature = kLicenceOpenedFromWelcome;
}

namespace {
const bool kStartValuesSet = (ResetWizardState(), true);
}  // namespace
