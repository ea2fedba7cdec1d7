// Conversions between UTF-8 and UTF-16.

#include "common/textcodec.h"

#include <QTest>

#include <string>

using namespace korvex;

class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void utf8RoundTripsArbitraryBytes()
    {
        std::string all;
        // Every first byte from 0 to 255 is paired with second bytes 0, 7, …, 252 (37 values),
        // giving 18944 bytes, many of them not valid UTF-8.
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; j += 7) {
                all.push_back(static_cast<char>(i));
                all.push_back(static_cast<char>(j));
            }
        // Passes only if even malformed bytes come back unchanged after going to UTF-16 and back.
        QCOMPARE(utf16ToUtf8(utf8ToUtf16(all)), all);
    }
};

QTEST_APPLESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
