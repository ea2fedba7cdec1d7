// The quoting of the arguments of a program started on Windows
// (cli/windowsarguments.h): each argument as it is written in the command
// line, and the command line split back as the C runtime splits it.

#include "cli/windowsarguments.h"

#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The arguments of a command line after the program's name, split as the
// Microsoft C runtime and CommandLineToArgvW split them: spaces and tabs
// outside double quotes end an argument; 2n backslashes before a double
// quote are n backslashes and the quote opens or closes, 2n + 1 are n and a
// literal quote; other backslashes are literal; "" inside quotes is a quote.
std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const auto blank = [&line](std::size_t at) { return line[at] == ' ' || line[at] == '\t'; };
    for (;;) {
        while (i < line.size() && blank(i))
            ++i;
        if (i == line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(i))) {
            if (line[i] == '\\') {
                std::size_t backslashes = 0;
                for (; i < line.size() && line[i] == '\\'; ++i)
                    ++backslashes;
                if (i < line.size() && line[i] == '"') {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        argument.push_back('"');
                        ++i;
                    }
                } else {
                    argument.append(backslashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument.push_back('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument.push_back(line[i++]);
            }
        }
        arguments.push_back(std::move(argument));
    }
}

std::string bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<std::size_t>(a.size())); }

} // namespace

class TestCliWindowsArguments : public QObject {
    Q_OBJECT

private slots:
    void quoting_data()
    {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("expected");

        // Nothing to quote: backslashes are literal where no quote follows.
        QTest::newRow("plain") << QByteArray("--size") << QByteArray("--size");
        QTest::newRow("path") << QByteArray("C:\\Fonts\\a.ttf") << QByteArray("C:\\Fonts\\a.ttf");
        QTest::newRow("trailing backslash, unquoted") << QByteArray("C:\\Fonts\\") << QByteArray("C:\\Fonts\\");
        // In quotes.
        QTest::newRow("empty") << QByteArray("") << QByteArray("\"\"");
        QTest::newRow("space") << QByteArray("C:\\My Fonts\\a.ttf") << QByteArray("\"C:\\My Fonts\\a.ttf\"");
        QTest::newRow("only spaces") << QByteArray("  ") << QByteArray("\"  \"");
        QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("\"a\tb\"");
        QTest::newRow("quotes") << QByteArray("say \"hi\"") << QByteArray("\"say \\\"hi\\\"\"");
        QTest::newRow("a quote alone") << QByteArray("\"") << QByteArray("\"\\\"\"");
        QTest::newRow("backslash before a quote") << QByteArray("a\\\"b") << QByteArray("\"a\\\\\\\"b\"");
        QTest::newRow("two backslashes before a quote") << QByteArray("a\\\\\"b") << QByteArray("\"a\\\\\\\\\\\"b\"");
        QTest::newRow("backslashes inside, no quote after")
            << QByteArray("a\\\\b c\\d") << QByteArray("\"a\\\\b c\\d\"");
        QTest::newRow("trailing backslash") << QByteArray("C:\\My Fonts\\") << QByteArray("\"C:\\My Fonts\\\\\"");
        QTest::newRow("two trailing backslashes") << QByteArray("a b\\\\") << QByteArray("\"a b\\\\\\\\\"");
        QTest::newRow("quote then trailing backslash") << QByteArray("a\"\\") << QByteArray("\"a\\\"\\\\\"");
        // UTF-8 passes byte for byte.
        QTest::newRow("UTF-8") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC.ttf") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC.ttf");
        QTest::newRow("UTF-8 with a space")
            << QByteArray("C:\\Schriften\\Gro\xC3\x9F \xC3\xA4.ttf") << QByteArray("\"C:\\Schriften\\Gro\xC3\x9F \xC3\xA4.ttf\"");
    }

    // The quoted argument, and between two others in a command line it is
    // split back to itself.
    void quoting()
    {
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, expected);
        const std::string quoted = korvex::cli::quoteWindowsArgument(bytes(argument));
        QCOMPARE(QByteArray::fromStdString(quoted), expected);
        const std::vector<std::string> split = splitCommandLine("--size 16 " + quoted + " --name x");
        const std::vector<std::string> given{"--size", "16", bytes(argument), "--name", "x"};
        QVERIFY2(split == given, quoted.c_str());
    }
};

QTEST_GUILESS_MAIN(TestCliWindowsArguments)
#include "tst_cli_windowsarguments.moc"
