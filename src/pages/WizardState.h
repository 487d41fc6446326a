#pragma once
// What the pages leave for each other and for the chains.

extern int LicenceAccepted;           // 1 once the user accepted the licence; kept between pages
extern int LicenceOpenedFromFeature;  // 0: the welcome page opened the licence page; 1: the component page
