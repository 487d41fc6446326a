#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "framework/UniqueResource.h"
#include "pages/PageSupport.h"
#include "MessageBoxResponder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
class SetupConfigTest : public ::testing::Test {
protected:
    SetupConfigTest() : folder_(L"config") {}

    // Replaces the file on each call, so one test can read many contents in turn. The result is
    // the parser's own: 1 for a file that was read, even an empty one, and 0 for a missing file.
    int Read(const std::string& bytes) {
        EXPECT_TRUE(WriteBytes(IniPath(), bytes));
        return CGlobalUtils::ReadSetupConfigFrom(IniPath());
    }
    std::wstring IniPath() const { return folder_.File(L"Setup.ini"); }

    // Puts the low byte first, as the mark FF FE announces: U+682A becomes 2A 68. Plain letters
    // give a zero as their second byte, which is why the bytes are appended one by one and never
    // handled as a C string.
    static std::string Utf16WithBom(const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
        }
        return bytes;
    }

    TempFolder folder_;
};

TEST_F(SetupConfigTest, MissingFileReadsNothing) {
    // No default has this value, so a parser that resets the settings before it finds the file
    // missing would be caught.
    TargetDir = L"unchanged";
    EXPECT_EQ(CGlobalUtils::ReadSetupConfigFrom(folder_.File(L"absent.ini")), 0);
    EXPECT_EQ(TargetDir, L"unchanged");
}

TEST_F(SetupConfigTest, EmptyFileGivesEveryDefault) {
    // An input of the parser, not a setting from the file. Together with the default WOW64 of 0 it
    // selects "Program Files (x86)" below; with 0 here the folder would be plain "Program Files".
    Is64BitOs = 1;
    ASSERT_EQ(Read(""), 1);
    EXPECT_EQ(ProductName, L"Tolvera2019");
    EXPECT_EQ(COMPANYNAME, L"Hollenby");
    EXPECT_EQ(VERSION, L"18.0");
    EXPECT_EQ(WOW64, 0);
    EXPECT_EQ(TargetDir, L"C:\\Program Files (x86)\\Hollenby\\Tolvera2019");
    EXPECT_EQ(LANGUAGE, L"");
    EXPECT_EQ(LanguageLcid, L"1033");
    EXPECT_EQ(NetTest, 0);
    EXPECT_EQ(PackageCount, 0);
    EXPECT_TRUE(Packages.empty());
    EXPECT_EQ(CLASSIC, 0);
    EXPECT_EQ(NUM, 1);
    EXPECT_EQ(TextColour, RGB(0, 0, 0));
}

TEST_F(SetupConfigTest, DestinationFollowsBuildAndWindowsArchitecture) {
    struct Case {
        int is64BitOs;
        const char* ini;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, "", L"C:\\Program Files\\Hollenby\\Tolvera2019"},
        {1, "[SETUP]\r\nWOW64=1\r\n", L"C:\\Program Files\\Hollenby\\Tolvera2019"},
        {1, "[SETUP]\r\nWOW64=1\r\nPATH=E:\\Tolv64\\\r\n", L"E:\\Tolv64"},
        {1, "[x86]\r\nSETUP_DEST=E:\\Wrong\r\n[x64]\r\nSETUP_DEST= D:\\Apps\\\\ \r\n", L"D:\\Apps"},
        {0, "[x86]\r\nSETUP_DEST=E:\\Right\r\n[x64]\r\nSETUP_DEST=D:\\Wrong\r\n", L"E:\\Right"},
        // WOW64=2 is not the 64-bit build: the architecture's section applies.
        {1, "[SETUP]\r\nWOW64=2\r\nPATH=E:\\Wrong\r\n", L"C:\\Program Files (x86)\\Hollenby\\Tolvera2019"},
    };
    for (const Case& test : cases) {
        Is64BitOs = test.is64BitOs;
        ASSERT_EQ(Read(test.ini), 1);
        EXPECT_EQ(TargetDir, test.expected) << "ini: " << test.ini;
    }
}

TEST_F(SetupConfigTest, StringsAreTrimmedAndEmptyOnesTakeTheirDefault) {
    // Only the outer blanks go; the one inside "Acme Tools" stays. A key with nothing after the
    // equals sign counts as absent, so VERSION falls back to its default.
    ASSERT_EQ(Read("[SETUP]\r\nCOMPANYNAME=   Acme Tools  \r\nVERSION=\r\n"), 1);
    EXPECT_EQ(COMPANYNAME, L"Acme Tools");
    EXPECT_EQ(VERSION, L"18.0");
    // Longer values are cut to 259 code units by the profile reader.
    ASSERT_EQ(Read("[SETUP]\r\nCOMPANYNAME=" + std::string(400, 'c') + "\r\n"), 1);
    EXPECT_EQ(COMPANYNAME, std::wstring(259, L'c'));
}

TEST_F(SetupConfigTest, LanguageGivesItsIdentifier) {
    // Letter case does not matter, and a name without an entry of its own, such as de_de or the
    // empty one, gives 1033.
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"ZH_CN", L"2052"}, {"Pelmora_CN", L"2052"}, {"zh_tw", L"1028"}, {"Pelmora_TW", L"1028"}, {"fr_FR", L"1036"},
        {"VEXIL", L"1041"}, {"ja_jp", L"1041"},      {"de_de", L"1033"}, {"", L"1033"},
    };
    for (const auto& test : cases) {
        // NetTest stands behind LANGUAGE in the same section, so reading 7 shows that even an
        // empty LANGUAGE line leaves the next key intact.
        ASSERT_EQ(Read(std::string("[RES]\r\nLANGUAGE=") + test.first + "\r\nNetTest=7\r\n"), 1);
        std::wstring lower;
        for (const char* c = test.first; *c; ++c) lower += static_cast<wchar_t>(tolower(*c));
        EXPECT_EQ(LANGUAGE, lower);
        EXPECT_EQ(LanguageLcid, test.second) << "LANGUAGE=" << test.first;
        EXPECT_EQ(NetTest, 7);
    }
}

TEST_F(SetupConfigTest, NumbersAndColourComeFromSetupSection) {
    ASSERT_EQ(Read("[SETUP]\r\nCLASSIC=1\r\nNUM=44\r\nTEXTCLRR=300\r\nTEXTCLRG=511\r\nTEXTCLRB=16\r\n"), 1);
    EXPECT_EQ(CLASSIC, 1);
    EXPECT_EQ(NUM, 44);
    // RGB keeps the low byte of each part: 300 is 256 + 44 and gives 44, 511 gives 255, and 16
    // stays. The red 44 only happens to equal NUM.
    EXPECT_EQ(TextColour, RGB(44, 255, 16));
}

TEST_F(SetupConfigTest, ComponentsTakeTheirKeysAndDefaults) {
    // Sections count from 1 and the vector from 0, so [sub1] fills Packages[0]. The second
    // component has only a name and shows the defaults: not checked, but enabled.
    ASSERT_EQ(Read("[packnum]\r\ncount=2\r\n"
                   "[sub1]\r\nname=Converter\r\ndescription=Converts drawings\r\npackage=a.exe;b.msi\r\ncheck=1\r\nenable=0\r\n"
                   "[sub2]\r\nname=Samples\r\n"),
              1);
    ASSERT_EQ(PackageCount, 2);
    ASSERT_EQ(Packages.size(), 2u);
    EXPECT_STREQ(Packages[0].name, L"Converter");
    EXPECT_STREQ(Packages[0].description, L"Converts drawings");
    EXPECT_STREQ(Packages[0].package, L"a.exe;b.msi");
    EXPECT_EQ(Packages[0].check, 1);
    EXPECT_EQ(Packages[0].enable, 0);
    EXPECT_STREQ(Packages[1].name, L"Samples");
    EXPECT_STREQ(Packages[1].package, L"");
    EXPECT_EQ(Packages[1].check, 0);
    EXPECT_EQ(Packages[1].enable, 1);
}

TEST_F(SetupConfigTest, AbsurdComponentCountsAreBounded) {
    // The second number is the expected count, and -1 means that no exact value is required.
    // 99999999999 does not fit in 32 bits, so for it only the range from 0 to kMaxPackageCount is
    // checked.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"[packnum]\r\ncount=0\r\n", 0}, {"[packnum]\r\ncount=-5\r\n", 0},
        {"[packnum]\r\ncount=5000\r\n", kMaxPackageCount}, {"[packnum]\r\ncount=99999999999\r\n", -1},
    };
    for (const auto& test : cases) {
        ASSERT_EQ(Read(test.first), 1);
        if (test.second >= 0) {
            EXPECT_EQ(PackageCount, test.second) << test.first;
        }
        EXPECT_GE(PackageCount, 0) << test.first;
        EXPECT_LE(PackageCount, kMaxPackageCount) << test.first;
        // The count and the vector must agree, or a loop up to PackageCount would run past the end
        // of Packages.
        EXPECT_EQ(Packages.size(), static_cast<size_t>(PackageCount));
    }
    FreePackages();
    EXPECT_TRUE(Packages.empty());
}

TEST_F(SetupConfigTest, ReadsTheUsualEncodings) {
    // Mixes a letter that fits in one byte with characters that need two, so a reader that drops
    // the high byte fails.
    const std::wstring company = L"M\u00fcller \u682a\u5f0f\u4f1a\u793e";
    ASSERT_EQ(Read(Utf16WithBom(L"[SETUP]\r\nCOMPANYNAME=" + company + L"\r\nWOW64=1\r\n")), 1);
    EXPECT_EQ(COMPANYNAME, company);
    EXPECT_EQ(WOW64, 1);

    // The escape \xBF ends at the bracket, which is no hexadecimal digit. If the mark were taken
    // as text, [SETUP] would not be recognised as a section and NUM would keep its default.
    ASSERT_EQ(Read("\xEF\xBB\xBF[SETUP]\r\nCOMPANYNAME=" + ToUtf8(company) + "\r\nNUM=3\r\n"), 1);
    EXPECT_EQ(COMPANYNAME, company);
    EXPECT_EQ(NUM, 3);

    // Without a byte-order mark the file is read in the ANSI code page: the keys still work.
    ASSERT_EQ(Read("[SETUP]\r\nVERSION=19.1\r\nNUM=5\r\n[packnum]\r\ncount=1\r\n[sub1]\r\nname=" + ToUtf8(company) + "\r\n"), 1);
    // The component's name is left unchecked, since its UTF-8 bytes turn into different characters
    // depending on the machine's code page.
    EXPECT_EQ(VERSION, L"19.1");
    EXPECT_EQ(NUM, 5);
    EXPECT_EQ(PackageCount, 1);
}

// The process id in COMPANYNAME keeps the key apart from a real installation and from parallel
// runs. Deletion results are ignored because the key is normally absent before a test.
class SetupRegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        COMPANYNAME = L"TolvUnitTest" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + COMPANYNAME).c_str());
    }
    void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + COMPANYNAME).c_str()); }
};

TEST_F(SetupRegistryKeyTest, WritesTheFourValues) {
    TargetDir = L"D:\\Tolv Test \u00e9";
    LanguageLcid = L"2052";
    NUM = 44;
    NetTest = 3;
    for (int round = 0; round < 2; ++round) {  // the second round opens the existing key
        CGlobalUtils::WriteSetupRegistryKey();
        UniqueRegKey key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + COMPANYNAME + L"\\Tolvera\\Tolvera_Setup").c_str(), 0,
                                KEY_READ, key.Put()),
                  ERROR_SUCCESS);
        wchar_t text[260];
        // The size goes in as the room in bytes and comes back as the bytes stored, so it is set
        // again before each query.
        DWORD type = 0, size = sizeof text;
        ASSERT_EQ(RegQueryValueExW(key.Get(), L"path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        // A REG_SZ length counts the closing null and is in bytes, hence one character more, times
        // two.
        EXPECT_EQ(size, (TargetDir.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(std::wstring(text), TargetDir);
        size = sizeof text;
        ASSERT_EQ(RegQueryValueExW(key.Get(), L"language", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
        EXPECT_EQ(std::wstring(text), L"2052");
        DWORD number = 0;
        size = sizeof number;
        ASSERT_EQ(RegQueryValueExW(key.Get(), L"NUM", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(number, 44u);
        size = sizeof number;
        ASSERT_EQ(RegQueryValueExW(key.Get(), L"NetTest", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
        EXPECT_EQ(number, 3u);
    }
}

TEST_F(SetupRegistryKeyTest, KeyThatCannotBeCreatedIsReported) {
    std::wstring valid = COMPANYNAME;
    // A key name part longer than the registry allows can be neither opened nor created.
    COMPANYNAME = valid + std::wstring(300, L'k');
    MessageBoxResponder responder(IDOK);
    EXPECT_FALSE(CGlobalUtils::WriteSetupRegistryKey());
    WriteSetupKeyOrTell(nullptr, CurrentInstallRequest(false, false));  // as the progress page writes it
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 1u);
    EXPECT_EQ(responder.Box().text, L"Error\uFF1AUnable to Create the registry information!");
    COMPANYNAME = valid;
}
}  // namespace
