// The DOS names of one folder as its files come and go: a name stays its
// file's while the file is there and for the last names gone, then the
// memory is given back; every file is listed, whatever the alias forms hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <somarik/host/machine/dos_names.h>

namespace somarik::host {
namespace {

using Strings = std::vector<std::string>;

Strings dos_names(const std::vector<DosName>& listing) {
    Strings out;
    for (const DosName& e : listing) out.push_back(e.dos);
    return out;
}

std::string numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// A folder whose files keep changing names: round after round of new names
// listed, then deleted, while one file stays. What is held stays bounded,
// the file that stays keeps its name, and a new look-alike is still named.
TEST(FolderNamesTest, NamesThatComeAndGoAreForgottenBeyondTheLastKept) {
    FolderNames names;
    constexpr int ROUNDS = 15, NEW_NAMES = 20000;
    for (int round = 0; round < ROUNDS; ++round) {
        std::vector<std::string> hosts;
        for (int i = 0; i < NEW_NAMES; ++i) hosts.push_back(numbered("report_%07d.txt", round * NEW_NAMES + i));
        hosts.push_back("stays.txt");
        std::sort(hosts.begin(), hosts.end());
        std::vector<DosName> listing = names.name(hosts);
        ASSERT_EQ(listing.size(), hosts.size()) << "every file is listed";
        EXPECT_EQ(names.dos_of("stays.txt") ? *names.dos_of("stays.txt") : "", "STAYS.TXT");
        EXPECT_EQ(dos_names(names.name({"stays.txt"})), (Strings{"STAYS.TXT"}));
        EXPECT_LE(names.held(), 1 + FolderNames::GONE_KEPT) << "round " << round;
    }
    // 300,000 look-alikes have come and gone; a new one still gets a plain alias.
    std::vector<DosName> last = names.name({"report_new.txt", "stays.txt"});
    ASSERT_EQ(last.size(), 2u);
    EXPECT_NE(last[0].dos.find("REPORT~"), std::string::npos) << last[0].dos;
    EXPECT_LE(names.held(), 2 + FolderNames::GONE_KEPT);
}

// A name gone is still reserved while fewer than GONE_KEPT names have gone
// after it (it may be on the screen, or just returned by the selector), and
// comes back to its file if the file does; one more name gone frees it.
TEST(FolderNamesTest, AGoneNameIsReservedForExactlyTheLastNamesGone) {
    FolderNames names;
    EXPECT_EQ(dos_names(names.name({"reports_a.txt"})), (Strings{"REPORT~1.TXT"}));
    names.name({});  // reports_a.txt is gone: the first of the last GONE_KEPT
    for (size_t k = 1; k < FolderNames::GONE_KEPT; ++k) {  // GONE_KEPT - 1 others go after it
        names.name({numbered("o%05d", static_cast<int>(k))});
        names.name({});
    }
    ASSERT_NE(names.host_of("REPORT~1.TXT"), nullptr);
    EXPECT_EQ(*names.host_of("REPORT~1.TXT"), "reports_a.txt");
    EXPECT_EQ(dos_names(names.name({"reports_b.txt"})), (Strings{"REPORT~2.TXT"})) << "REPORT~1 is still reserved";
    EXPECT_EQ(dos_names(names.name({"reports_a.txt", "reports_b.txt"})), (Strings{"REPORT~1.TXT", "REPORT~2.TXT"}))
        << "a file that comes back has its name again";
    names.name({"reports_b.txt"});  // reports_a.txt goes again: the newest gone now
    for (size_t k = 1; k < FolderNames::GONE_KEPT; ++k) {
        names.name({numbered("p%05d", static_cast<int>(k)), "reports_b.txt"});
        names.name({"reports_b.txt"});
    }
    EXPECT_NE(names.host_of("REPORT~1.TXT"), nullptr) << "on the edge: the oldest of the last names gone";
    names.name({"q", "reports_b.txt"});
    names.name({"reports_b.txt"});  // one more gone: reports_a.txt is forgotten
    EXPECT_EQ(names.host_of("REPORT~1.TXT"), nullptr);
    EXPECT_EQ(dos_names(names.name({"reports_b.txt", "reports_c.txt"})), (Strings{"REPORT~2.TXT", "REPORT~1.TXT"}));
    EXPECT_EQ(*names.host_of("REPORT~1.TXT"), "reports_c.txt");
}

// Past the last alias number the other form is used, past that the name that
// says the file could not be named (which leads nowhere): no file is left out.
TEST(FolderNamesTest, PastTheLastAliasEveryFileIsStillListed) {
    FolderNames::Limits limits;
    limits.alias_numbers = 2;
    limits.other_aliases = 2;
    FolderNames names(limits);
    std::vector<std::string> hosts;
    for (int i = 1; i <= 6; ++i) hosts.push_back(numbered("reports_%d.txt", i));
    EXPECT_EQ(dos_names(names.name(hosts)), (Strings{"REPORT~1.TXT", "REPORT~2.TXT", "~0000000.TXT", "~0000001.TXT",
                                                    UNNAMED_DOS_NAME, UNNAMED_DOS_NAME}));
    EXPECT_EQ(names.host_of(UNNAMED_DOS_NAME), nullptr);
    EXPECT_EQ(names.name_alone("reports_7.txt"), UNNAMED_DOS_NAME);
    // Once a name is free again (its file gone and forgotten), a file unnamed gets it.
    limits.gone_kept = 0;
    FolderNames forgetful(limits);
    forgetful.name(hosts);
    hosts.erase(hosts.begin());  // report_1.txt deleted
    EXPECT_EQ(dos_names(forgetful.name(hosts)),
              (Strings{"REPORT~2.TXT", "~0000000.TXT", "~0000001.TXT", "REPORT~1.TXT", UNNAMED_DOS_NAME}));
}

// A real file may not take the name that stands for no file.
TEST(FolderNamesTest, ARealFileIsNeverListedAsTheUnnamedOne) {
    FolderNames names;
    const std::vector<DosName> listing = names.name({"~noname~"});
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_NE(listing[0].dos, UNNAMED_DOS_NAME);
    EXPECT_NE(names.name_alone("~NONAME~"), UNNAMED_DOS_NAME);
}

}  // namespace
}  // namespace somarik::host
