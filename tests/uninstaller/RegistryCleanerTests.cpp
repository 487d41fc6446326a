// Values and keys of the real registry, below a key of the test's own.
#include "uninstaller/RegistryCleaner.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Away from the places an installation writes to, which other tests compare before and after.
class RegistryCleanerTest : public ::testing::Test {
protected:
    // The process id keeps two runs at the same time out of each other's keys. The initializers
    // build on one another, parent_ on id_ and key_ on parent_.
    RegistryCleanerTest()
        : id_(std::to_wstring(GetCurrentProcessId())),
          parent_(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\TolvRegistryTest" + id_),
          key_(parent_ + L"\\Entry") {}
    // Deletes from parent_ down, because some tests write keys beside key_. It also runs after a
    // failed assertion, so the entries do not outlive the test.
    ~RegistryCleanerTest() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, parent_.c_str()); }
    // Members are initialized in the order they are declared, so id_, parent_ and key_ must stay
    // in this order.
    std::wstring id_;
    std::wstring parent_;
    std::wstring key_;
};

TEST_F(RegistryCleanerTest, TheKeyGoesWithItsLastValueAndNotBefore) {
    ASSERT_TRUE(WriteRegistryString(key_, L"DisplayName", L"Tolvera2019"));
    ASSERT_TRUE(WriteRegistryString(key_, L"Keep", L"not the setup program's"));
    EXPECT_EQ(RegistryCleaner::DeleteValue(key_, L"DisplayName"), RemovalOutcome::Removed);
    EXPECT_FALSE(RegistryValueExists(key_, L"DisplayName"));
    EXPECT_TRUE(RegistryValueExists(key_, L"Keep"));
    // A value that was never written (the logged "Version") is no failure.
    EXPECT_EQ(RegistryCleaner::DeleteValue(key_, L"Version"), RemovalOutcome::AlreadyGone);
    // "Keep" is still there, so neither the removal before nor the attempt on a missing value may
    // have taken the key.
    EXPECT_TRUE(RegistryKeyExists(key_));
    EXPECT_EQ(RegistryCleaner::DeleteValue(key_, L"Keep"), RemovalOutcome::Removed);
    EXPECT_FALSE(RegistryKeyExists(key_));
    // Now the key itself is missing as well, and that counts as already gone too, not as a
    // failure.
    EXPECT_EQ(RegistryCleaner::DeleteValue(key_, L"Keep"), RemovalOutcome::AlreadyGone);
}

TEST_F(RegistryCleanerTest, AKeyWithSubkeysStays) {
    ASSERT_TRUE(WriteRegistryString(key_, L"DisplayName", L"Tolvera2019"));
    ASSERT_TRUE(WriteRegistryString(key_ + L"\\Other", L"x", L"y"));
    // The value was the key's last one, but the subkey keeps the key alive; the outcome still
    // tells of the value alone.
    EXPECT_EQ(RegistryCleaner::DeleteValue(key_, L"DisplayName"), RemovalOutcome::Removed);
    EXPECT_TRUE(RegistryKeyExists(key_ + L"\\Other"));
    EXPECT_EQ(RegistryCleaner::DeleteKeyIfEmpty(key_), RemovalOutcome::LeftNotEmpty);
    // Unlike DeleteKeyIfEmpty just before, DeleteTree takes the key together with its subkey.
    EXPECT_EQ(RegistryCleaner::DeleteTree(key_), RemovalOutcome::Removed);
    EXPECT_FALSE(RegistryKeyExists(key_));
    EXPECT_EQ(RegistryCleaner::DeleteTree(key_), RemovalOutcome::AlreadyGone);
}

TEST_F(RegistryCleanerTest, ALoggedKeyNameWithQuestionMarksFindsTheOneRealKey) {
    const std::wstring logged = parent_ + L"\\Tolv?" + id_;
    const std::wstring first = parent_ + L"\\Tolv\u0416" + id_;
    ASSERT_TRUE(WriteRegistryString(first, L"DisplayName", L"x"));
    // Only one key fits the pattern so far, and the result must be its real name, not the logged
    // one.
    ResolvedPath resolved = RegistryCleaner::ResolveLoggedKey(logged);
    EXPECT_EQ(resolved.state, ResolvedPath::State::Found);
    EXPECT_EQ(resolved.path, first);
    // A second key that differs only where the '?' stands makes the same logged name ambiguous.
    ASSERT_TRUE(WriteRegistryString(parent_ + L"\\Tolv\u0417" + id_, L"DisplayName", L"x"));
    EXPECT_EQ(RegistryCleaner::ResolveLoggedKey(logged).state, ResolvedPath::State::Ambiguous);
    // This test never writes key_, so a name without '?' is looked up too and not just passed
    // through.
    EXPECT_EQ(RegistryCleaner::ResolveLoggedKey(key_).state, ResolvedPath::State::Missing);
}
}  // namespace
