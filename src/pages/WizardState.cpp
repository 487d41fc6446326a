#include "pages/WizardState.h"

int LicenceAccepted = 0;
int LicenceOpenedFromFeature = 0;
