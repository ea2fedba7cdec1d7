// The wildcards that korvex-convert.exe expands in its FILEs (cli/wildcards.h):
// the matching and the order as pure functions over names, the expansion of
// operands through a listing seam, and the POSIX listing of a real folder.
// Run as a program on Windows they are checked by tests/windows/.

#include "cli/wildcards.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using korvex::cli::FolderEntry;

namespace {

// The korvex::cli functions take UTF-16 strings; toStdU16String keeps surrogate pairs as two code
// units.
std::u16string u16(const QString& s) { return s.toStdU16String(); }

// A folder listing for expandWildcards: every folder as written maps to its
// entries; the folders asked for are noted.
std::map<std::string, std::vector<FolderEntry>> gFolders;
// Each folder string the listing was asked for, in call order, so the tests can check which
// folders expandWildcards listed and how often.
std::vector<std::string> gAsked;

// Passed to expandWildcards in place of a real listing. A folder with no key gives nullopt, as one
// that cannot be listed would.
std::optional<std::vector<FolderEntry>> fakeListing(std::string_view folder)
{
    gAsked.emplace_back(folder);
    // Exact string lookup: "pics\\" and "pics/" are separate keys, which is why expansion fills
    // both.
    const auto it = gFolders.find(std::string(folder));
    if (it == gFolders.end())
        return std::nullopt;
    return it->second;
}

// Builds plain entries: neither folders nor hidden.
std::vector<FolderEntry> files(std::initializer_list<const char16_t*> names)
{
    std::vector<FolderEntry> entries;
    for (const char16_t* name : names)
        entries.push_back({name, false, false});
    return entries;
}

// QStringList makes QCOMPARE print both lists when they differ.
QStringList qStrings(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& s : list)
        out << QString::fromStdString(s);
    return out;
}

} // namespace

// The matching, the ordering and the expansion run on names in memory; only posixListing touches a
// real folder.
class TestCliWildcards : public QObject {
    Q_OBJECT

private slots:
    void matching_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");

        QTest::newRow("extension") << "*.bmp" << "logo.bmp" << true;
        // The pattern must match the whole name, so one trailing 'x' after the extension fails.
        QTest::newRow("longer extension (the 8.3 trap)") << "*.bmp" << "x.bmpx" << false;
        QTest::newRow("other extension") << "*.bmp" << "logo.png" << false;
        QTest::newRow("star matches nothing") << "logo*.bmp" << "logo.bmp" << true;
        QTest::newRow("star alone") << "*" << "any name" << true;
        // The first star cannot stop at the first 'b'. It must backtrack to the last "b…c" so the
        // pattern ends at 'c'.
        QTest::newRow("star backtracks") << "a*b*c" << "axbxbyc" << true;
        QTest::newRow("star backtracks, no end") << "a*b*c" << "axbxbyd" << false;
        QTest::newRow("two stars in a row") << "**.png" << "a.png" << true;
        QTest::newRow("ASCII letters fold") << "*.BMP" << "Logo.bmp" << true;
        // Case folds only for ASCII letters, so U+00C4 does not match U+00E4.
        QTest::newRow("other letters exact") << QStringLiteral("\u00C4*") << QStringLiteral("\u00E4.bmp") << false;
        QTest::newRow("non-ASCII literal") << QStringLiteral("Bild_\u00E9*") << QStringLiteral("Bild_\u00E9.bmp") << true;
        QTest::newRow("question mark is one character") << "a?.bmp" << "ab.bmp" << true;
        QTest::newRow("question mark is not none") << "a?.bmp" << "a.bmp" << false;
        QTest::newRow("question mark is not two") << "a?.bmp" << "abc.bmp" << false;
        // One '?' consumes a whole surrogate pair, two UTF-16 code units, as one character.
        QTest::newRow("question mark takes a surrogate pair") << "?.bmp" << QStringLiteral("\U0001F600.bmp") << true;
        QTest::newRow("two question marks are not one pair") << "??.bmp" << QStringLiteral("\U0001F600.bmp") << false;
        QTest::newRow("star then pair") << QStringLiteral("*\U0001F600") << QStringLiteral("a\U0001F600") << true;
        // "*.*" has a literal dot, so a name without one fails.
        QTest::newRow("star dot star needs a dot") << "*.*" << "README" << false;
        // The star may match nothing, so a name that is only the extension matches.
        QTest::newRow("dot name") << "*.bmp" << ".bmp" << true;
    }

    void matching()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(korvex::cli::matchesWildcard(u16(pattern), u16(name)), matches);
    }

    // Folders and hidden entries are left out; the order is that of the
    // UTF-16 code units: capitals before small letters, and U+FF21 after a
    // surrogate pair (which code points would put the other way round).
    void namesInOrder()
    {
        // x.bmpx and z.png do not match *.bmp.
        std::vector<FolderEntry> entries = files({u"b.bmp", u"\uFF21.bmp", u"a.bmp", u"\U0001F600.bmp", u"B.bmp",
                                                  u"\u00E9.bmp", u"x.bmpx", u"z.png"});
        // A folder whose name matches is still left out.
        entries.push_back({u"folder.bmp", true, false});
        entries.push_back({u"Thumbs.bmp", false, true});
        // Code-unit order: 'B' (0x42) < 'a' (0x61) < 'b' < U+00E9 < the high surrogate 0xD83D <
        // 0xFF21. By code point U+1F600 would come after U+FF21.
        const std::vector<std::u16string> expected{u"B.bmp", u"a.bmp", u"b.bmp", u"\u00E9.bmp", u"\U0001F600.bmp",
                                                   u"\uFF21.bmp"};
        QVERIFY(korvex::cli::matchingNames(u"*.bmp", entries) == expected);
        QVERIFY(korvex::cli::matchingNames(u"*.gif", entries).empty());
    }

    void lastPart_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<bool>("wildcard");

        QTest::newRow("plain") << "logo.bmp" << false;
        QTest::newRow("star") << "*.bmp" << true;
        QTest::newRow("question mark") << "logo?.bmp" << true;
        QTest::newRow("in the last part after \\") << "pics\\*.bmp" << true;
        QTest::newRow("in the last part after /") << "pics/*.bmp" << true;
        // The wildcard is in the folder part only, so the operand is taken as a plain name.
        QTest::newRow("in a folder part only") << "pic*\\logo.bmp" << false;
        QTest::newRow("after a drive") << "C:*.bmp" << true;
        // "-" is standard input and is never expanded.
        QTest::newRow("standard input") << "-" << false;
    }

    void lastPart()
    {
        QFETCH(QString, operand);
        QFETCH(bool, wildcard);
        QCOMPARE(korvex::cli::hasWildcard(operand.toStdString()), wildcard);
    }

    // Each operand with a wildcard becomes its matches with the folder as
    // written; one that matches nothing, or whose folder cannot be listed,
    // stays, so that its error names it.
    void expansion_data()
    {
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QStringList>("folders"); // the folders listed, as written

        // The current folder is the empty string. Its names come back sorted (a before c); b.png
        // and the folder sub.bmp are left out.
        QTest::newRow("current folder") << QStringList{"*.bmp"} << QStringList{"a.bmp", "c.bmp"} << QStringList{""};
        // "*.PNG" matches case-insensitively, and each match keeps the folder prefix exactly as
        // the user typed it.
        QTest::newRow("folder kept as written")
            << QStringList{"pics\\*.PNG"} << QStringList{"pics\\b.png", "pics\\d.png"} << QStringList{"pics\\"};
        QTest::newRow("drive") << QStringList{"C:?.bmp"} << QStringList{"C:a.bmp", "C:c.bmp"} << QStringList{"C:"};
        // Plain operands keep their place and are never listed; each wildcard operand's matches
        // replace it where it stood.
        QTest::newRow("in order, beside plain names")
            << QStringList{"z.bmp", "*.bmp", "-", "pics/*.png"}
            << QStringList{"z.bmp", "a.bmp", "c.bmp", "-", "pics/b.png", "pics/d.png"} << QStringList{"", "pics/"};
        // The current folder is listed once per wildcard operand.
        QTest::newRow("no match stays") << QStringList{"*.gif", "*.bmp"} << QStringList{"*.gif", "a.bmp", "c.bmp"}
                                        << QStringList{"", ""};
        // "none\\" has no key, so the listing fails and the operand stays as written.
        QTest::newRow("unlistable folder stays") << QStringList{"none\\*.bmp"} << QStringList{"none\\*.bmp"}
                                                 << QStringList{"none\\"};
        // No folder is listed at all, as hasWildcard looks only at the last part.
        QTest::newRow("wildcard in a folder part stays")
            << QStringList{"pic?\\a.bmp"} << QStringList{"pic?\\a.bmp"} << QStringList{};
        // "a*" gives a.bmp (b.png and the folder sub.bmp fail) and "?.bmp" gives a.bmp and c.bmp.
        // Duplicates are kept.
        QTest::newRow("twice is twice") << QStringList{"a*", "?.bmp"} << QStringList{"a.bmp", "a.bmp", "c.bmp"}
                                        << QStringList{"", ""};
    }

    void expansion()
    {
        QFETCH(QStringList, operands);
        QFETCH(QStringList, expanded);
        QFETCH(QStringList, folders);
        // The globals persist across rows, so each row starts them empty.
        gFolders.clear();
        gAsked.clear();
        gFolders[""] = files({u"c.bmp", u"a.bmp", u"b.png"});
        // A folder that matches *.bmp, which must never appear in the results.
        gFolders[""].push_back({u"sub.bmp", true, false});
        gFolders["C:"] = gFolders[""];
        gFolders["pics\\"] = files({u"d.png", u"b.png", u"e.bmp"});
        gFolders["pics/"] = gFolders["pics\\"];
        std::vector<std::string> given;
        for (const QString& operand : operands)
            given.push_back(operand.toStdString());
        QCOMPARE(qStrings(korvex::cli::expandWildcards(given, fakeListing)), expanded);
        QCOMPARE(qStrings(gAsked), folders);
    }

    // The listing outside Windows: folders and dot names are marked, and a
    // missing folder gives nothing.
    void posixListing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder is passed with a trailing separator, like the folder part of an operand.
        const std::string root = dir.path().toStdString() + "/";
        std::ofstream(root + "a.bmp") << "x";
        // A name starting with a dot, which the listing must mark hidden.
        std::ofstream(root + ".hidden.bmp") << "x";
        QVERIFY(QDir(dir.path()).mkdir("sub.bmp"));
        auto entries = korvex::cli::listFolder(root);
        QVERIFY(entries.has_value());
        // Returns end() when the name is absent; each check tests that before dereferencing.
        const auto find = [&entries](std::u16string_view name) {
            return std::find_if(entries->begin(), entries->end(), [name](const FolderEntry& e) { return e.name == name; });
        };
        QVERIFY(find(u"a.bmp") != entries->end() && !find(u"a.bmp")->folder && !find(u"a.bmp")->hidden);
        QVERIFY(find(u"sub.bmp") != entries->end() && find(u"sub.bmp")->folder);
        QVERIFY(find(u".hidden.bmp") != entries->end() && find(u".hidden.bmp")->hidden);
        // a.bmp alone matches: the hidden file and the folder are both dropped.
        QVERIFY(korvex::cli::matchingNames(u"*.bmp", *entries) == std::vector<std::u16string>{u"a.bmp"});
        // A folder that does not exist gives nullopt, not an empty list.
        QVERIFY(!korvex::cli::listFolder(root + "none/").has_value());
    }
};

// Creates a QCoreApplication without a GUI for the test run.
QTEST_GUILESS_MAIN(TestCliWildcards)
#include "tst_cli_wildcards.moc"
