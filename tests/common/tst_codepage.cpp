// The 8-bit code pages: which character each code is, and their names.

#include "common/codepage.h"

#include <QTest>

using namespace korvex;

// CodePage must be a registered metatype to serve as a QTest data column and to be fetched with
// QFETCH.
Q_DECLARE_METATYPE(korvex::CodePage)

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    void characters_data()
    {
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("character"); // 0: unassigned

        // Every page, Unicode included, keeps the ASCII codes as they are. 65 and 127 are checked
        // for each page.
        const CodePage pages[] = {CodePage::Windows1252, CodePage::Windows1250, CodePage::Windows1251,
                                  CodePage::Latin1, CodePage::Unicode};
        for (const CodePage page : pages) {
            QTest::addRow("%s: 65 is ASCII", codePageName(page).data()) << page << 65 << 65;
            QTest::addRow("%s: 127 is ASCII", codePageName(page).data()) << page << 127 << 127;
        }
        // These are chosen codes per page, and a character of 0 means unassigned. Latin1 and
        // Unicode map a code to the same number, but only Unicode goes past 255: 256 is unassigned
        // in Latin1 and Windows1252, while Unicode gives 352 for 352.
        const struct {
            CodePage page;
            int code;
            int character;
        } rows[] = {
            {CodePage::Windows1252, 128, 0x20AC}, {CodePage::Windows1252, 129, 0},      {CodePage::Windows1252, 138, 0x0160},
            {CodePage::Windows1252, 141, 0},      {CodePage::Windows1252, 143, 0},      {CodePage::Windows1252, 144, 0},
            {CodePage::Windows1252, 150, 0x2013}, {CodePage::Windows1252, 157, 0},      {CodePage::Windows1252, 159, 0x0178},
            {CodePage::Windows1252, 160, 0x00A0}, {CodePage::Windows1252, 233, 0x00E9}, {CodePage::Windows1252, 255, 0x00FF},
            {CodePage::Windows1250, 128, 0x20AC}, {CodePage::Windows1250, 129, 0},      {CodePage::Windows1250, 131, 0},
            {CodePage::Windows1250, 136, 0},      {CodePage::Windows1250, 138, 0x0160}, {CodePage::Windows1250, 140, 0x015A},
            {CodePage::Windows1250, 144, 0},      {CodePage::Windows1250, 152, 0},      {CodePage::Windows1250, 163, 0x0141},
            {CodePage::Windows1250, 165, 0x0104}, {CodePage::Windows1250, 200, 0x010C}, {CodePage::Windows1250, 255, 0x02D9},
            {CodePage::Windows1251, 128, 0x0402}, {CodePage::Windows1251, 136, 0x20AC}, {CodePage::Windows1251, 152, 0},
            {CodePage::Windows1251, 168, 0x0401}, {CodePage::Windows1251, 185, 0x2116}, {CodePage::Windows1251, 192, 0x0410},
            {CodePage::Windows1251, 198, 0x0416}, {CodePage::Windows1251, 255, 0x044F}, {CodePage::Latin1, 128, 128},
            {CodePage::Latin1, 159, 159},         {CodePage::Latin1, 233, 233},         {CodePage::Latin1, 256, 0},
            {CodePage::Unicode, 128, 128},        {CodePage::Unicode, 352, 352},        {CodePage::Windows1252, 256, 0},
        };
        // Row names join the page name and the code, so that rows for the same code on different
        // pages differ.
        for (const auto& row : rows)
            QTest::addRow("%s: %d", codePageName(row.page).data(), row.code) << row.page << row.code << row.character;
    }

    void characters()
    {
        QFETCH(CodePage, page);
        QFETCH(int, code);
        QFETCH(int, character);
        // The code goes in as an unsigned 32-bit value and the result is compared as an int, so an
        // unassigned code must come back as 0.
        QCOMPARE(int(codePageCharacter(page, std::uint32_t(code))), character);
    }

    // Each name that codePageName gives is read back by codePageNamed to the same page. Other
    // spellings such as "cp1252", and the empty string, give no page.
    void names()
    {
        for (const CodePage page : {CodePage::Windows1252, CodePage::Windows1250, CodePage::Windows1251, CodePage::Latin1,
                                    CodePage::Unicode})
            QCOMPARE(codePageNamed(codePageName(page)), std::optional<CodePage>(page));
        QCOMPARE(codePageNamed("cp1252"), std::optional<CodePage>());
        QCOMPARE(codePageNamed(""), std::optional<CodePage>());
    }

    void controlCharacters()
    {
        // These are the limits of the control ranges: 0 to 31, 127, and 128 to 159 are control
        // characters. 32, 126 and 160 just outside them, and a character above 255, are not.
        for (const char32_t c : {char32_t(0), char32_t(31), char32_t(127), char32_t(128), char32_t(159)})
            QVERIFY(isControlCharacter(c));
        for (const char32_t c : {char32_t(32), char32_t(126), char32_t(160), char32_t(0x20AC)})
            QVERIFY(!isControlCharacter(c));
    }
};

// QTEST_APPLESS_MAIN creates no application object, and these functions need none.
QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
