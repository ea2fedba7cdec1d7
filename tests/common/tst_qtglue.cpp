// The Qt glue that both windows use: texts, the platform's facts for the
// settings file, fonts and the scripted dialogs.

#include "common/qt/dialogs.h"
#include "common/qt/qtglue.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

using namespace korvex;

class TestQtGlue : public QObject {
    Q_OBJECT

private slots:
    // labelText turns each CR, LF and CR LF into a single \n. So CR LF counts once, while two CRs
    // in a row give two breaks.
    void labelText_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "Application error!" << "Application error!";
        QTest::newRow("lone CR breaks") << "a read.\rSet font offset" << "a read.\nSet font offset";
        QTest::newRow("CR LF is one break") << "a\r\nb" << "a\nb";
        QTest::newRow("LF breaks") << "a\nb" << "a\nb";
        QTest::newRow("two CRs, two breaks") << "a\r\rb" << "a\n\nb";
    }
    void labelText()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QCOMPARE(qtglue::labelText(status.toStdU16String()), shown);
    }

    void textsRoundTrip()
    {
        // The text mixes Latin, CJK and a character outside the Basic Multilingual Plane, which
        // takes two UTF-16 units.
        const QString text = QString::fromUtf8("Zoë 用户 \xF0\x9F\x98\x80 end");
        QCOMPARE(qtglue::toQString(qtglue::toU16(text)), text);
        // toU16 keeps UTF-16 units one for one, so its size equals the QString's length in units,
        // with the surrogate pair counting as two.
        QCOMPARE(qtglue::toU16(text).size(), std::size_t(text.size()));

        LineList lines;
        // An empty list gives an empty string. Once lines are added, plainText puts \n after each
        // line, the last one included.
        QCOMPARE(qtglue::plainText(lines), QString());
        lines.append(u"a");
        lines.append(u"");
        lines.append(u"c\u00e9");
        QCOMPARE(qtglue::plainText(lines), QString::fromUtf8("a\n\ncé\n"));
    }

    void platformFacts()
    {
        const SettingsPlatform p = qtglue::settingsPlatform();
        // settingsPlatform gives paths with native separators, so each is compared with the Qt
        // value passed through QDir::toNativeSeparators.
        QCOMPARE(QString::fromStdU16String(p.programFile), QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        QCOMPARE(QString::fromStdU16String(p.currentFolder), QDir::toNativeSeparators(QDir::currentPath()));
        QCOMPARE(QString::fromStdU16String(p.userConfigFolder),
                 QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
        // The expected desktop is the union of all screens' geometries. The test needs at least
        // one screen for it to be non-empty.
        QRect box;
        for (const QScreen* s : QGuiApplication::screens())
            box = box.united(s->geometry());
        QVERIFY(!box.isEmpty());
        QCOMPARE(QRect(p.desktop.left, p.desktop.top, p.desktop.width, p.desktop.height), box);
    }

    void decimalSeparatorFollowsLocale()
    {
        // The default locale is restored before the comparisons, because a failing QCOMPARE
        // returns at once and would otherwise leave the German locale for later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char16_t german = qtglue::decimalSeparator();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const char16_t english = qtglue::decimalSeparator();
        QLocale::setDefault(before);
        QCOMPARE(german, u',');
        QCOMPARE(english, u'.');
    }

    void nearestFonts()
    {
        // nearestFont sets the size in pixels. kCourierNewLike must give a fixed-pitch font, and
        // the third argument asks for bold.
        const QFont fixed = qtglue::nearestFont(qtglue::kCourierNewLike, 11);
        QCOMPARE(fixed.pixelSize(), 11);
        QVERIFY(QFontInfo(fixed).fixedPitch());
        const QFont bold = qtglue::nearestFont(qtglue::kArialLike, 19, true);
        QCOMPARE(bold.pixelSize(), 19);
        QVERIFY(bold.bold());
        // The first family of the list that is installed is the one used,
        // also when the platform lists it with its foundry ("Nimbus Sans [urw]").
        const QStringList installed = QFontDatabase::families();
        for (const QStringList* list : {&qtglue::kTahomaLike, &qtglue::kArialLike}) {
            for (const QString& family : *list) {
                // A family matches an installed one by name, ignoring case and an optional
                // bracketed foundry after a space. Only the first installed family of each list is
                // checked, and a list with none installed checks nothing.
                if (!installed.filter(QRegularExpression("^" + QRegularExpression::escape(family) + "( \\[.*\\])?$",
                                                         QRegularExpression::CaseInsensitiveOption))
                         .isEmpty()) {
                    QCOMPARE(qtglue::nearestFont(*list, 11).family(), family);
                    break;
                }
            }
        }
    }

    void clipboard()
    {
        // putOnClipboard sets the system clipboard's text, which is read back through
        // QGuiApplication.
        qtglue::putOnClipboard("const x\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("const x\n"));
    }

    void scriptedDialogs()
    {
        qtglue::ScriptedDialogs dialogs;
        // Answers are used one per dialog call, in order, for open and save alike. An empty
        // answer, and a call with no answer left, both return an empty string.
        dialogs.answers << "/a/b.c" << "";
        qtglue::FileDialogRequest request;
        request.folder = "/a";
        QCOMPARE(dialogs.openFile(nullptr, request), QString("/a/b.c"));
        QCOMPARE(dialogs.saveFile(nullptr, request), QString());
        QCOMPARE(dialogs.openFile(nullptr, request), QString()); // no answer left: cancelled
        // Every call is recorded with its request, including the third, cancelled one.
        QCOMPARE(dialogs.requests.size(), 3);
        QCOMPARE(dialogs.requests[0].folder, QString("/a"));
        // errorBox shows nothing here; it records its text in errors.
        dialogs.errorBox(nullptr, "reason");
        QCOMPARE(dialogs.errors, QStringList{"reason"});
    }
};

// QTEST_MAIN creates a QApplication, which the fonts, screens and clipboard need.
QTEST_MAIN(TestQtGlue)
#include "tst_qtglue.moc"
