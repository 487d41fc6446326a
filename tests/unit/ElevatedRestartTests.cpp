/*
 * Checks the choice between going on, restarting elevated and refusing, and the exit code used
 * when the elevated copy does not start. The decision is called with plain numbers and flags, so
 * each kind of user can be tried without owning such a token. Only the last test asks the running
 * process itself, and it therefore needs an elevated test run.
 */
#include "app/ElevatedRestart.h"
#include "config/EnvironmentProbes.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
// Wine gives every process an elevated administrator token and cannot make the token of a user
// outside the Administrators group: that user's answers of the probes are taken here as a table.
TEST(ElevatedRestart, DecisionOnTheProbesAnswers) {
    // A restart is expected in just one row: an administrator without elevation (0, 1) who is
    // neither quiet nor already the restarted copy. The restartedCopy row keeps the program from
    // starting itself again and again when elevation brought no rights.
    struct Case {
        const char* who;
        int runAsAdministrator;
        int nonElevatedAdministrator;
        bool quiet;
        bool restartedCopy;
        AdministratorVerdict verdict;
    } cases[] = {
        {"elevated administrator", 1, 0, false, false, AdministratorVerdict::Proceed},
        {"elevated administrator, quiet", 1, 0, true, false, AdministratorVerdict::Proceed},
        {"administrator's double click", 0, 1, false, false, AdministratorVerdict::RestartElevated},
        {"administrator, quiet run", 0, 1, true, false, AdministratorVerdict::Refuse},
        {"restarted copy still without rights", 0, 1, false, true, AdministratorVerdict::Refuse},
        {"user who is not an administrator", 0, 0, false, false, AdministratorVerdict::Refuse},
        {"user who is not an administrator, quiet", 0, 0, true, false, AdministratorVerdict::Refuse},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ElevatedRestart::Decide(test.runAsAdministrator, test.nonElevatedAdministrator, test.quiet, test.restartedCopy),
                  test.verdict)
            << test.who;
}

// ERROR_CANCELLED is what Windows reports when the user declines the elevation prompt, so it alone
// maps to the cancel code.
TEST(ElevatedRestart, DeclinedPromptIsACancelOtherFailuresAreFatal) {
    struct Case {
        DWORD error;
        int exitCode;
    } cases[] = {{ERROR_CANCELLED, kExitUserCancelled},
                 {ERROR_FILE_NOT_FOUND, kExitFatalFailure},
                 {ERROR_ACCESS_DENIED, kExitFatalFailure},
                 {ERROR_INVALID_HANDLE, kExitFatalFailure}};
    for (const Case& test : cases) EXPECT_EQ(ElevatedRestart::ExitCodeWhenNotStarted(test.error), test.exitCode) << test.error;
}

TEST(ElevatedRestart, TestsRunElevatedAndNotAsARestartedCopy) {
    EXPECT_EQ(CGlobalUtils::IsNonElevatedAdministrator(), 0);
    EXPECT_FALSE(ElevatedRestart::IsRestartedCopy());
}
}  // namespace
