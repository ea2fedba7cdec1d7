// Trying again a step that the system refuses for a moment (common/retry.h),
// as the Windows replace of an atomic write does: which errors are tried
// again, how often, with which pauses, and which error is given. The attempts
// and the pauses are scripted; nothing sleeps.

#include "common/retry.h"

#include <QTest>

#include <vector>

namespace {

constexpr unsigned long kBusy = 32;   // a momentary refusal
constexpr unsigned long kDenied = 5;  // also momentary
constexpr unsigned long kLasting = 3; // any other error

} // namespace


class TestRetry : public QObject {
    Q_OBJECT

private slots:
    void retry_data()
    {
        QTest::addColumn<std::vector<unsigned long>>("errors"); // what each attempt gives, in order
        QTest::addColumn<unsigned long>("given");
        QTest::addColumn<int>("attempts");

        const int allTries = static_cast<int>(korvex::kMomentaryRefusalPauses.size()) + 1;
        QTest::newRow("done at once") << std::vector<unsigned long>{0} << 0ul << 1;
        QTest::newRow("busy twice, then done") << std::vector<unsigned long>{kBusy, kDenied, 0} << 0ul << 3;
        QTest::newRow("lasting error: no second try") << std::vector<unsigned long>{kLasting, 0} << kLasting << 1;
        QTest::newRow("busy, then a lasting error") << std::vector<unsigned long>{kBusy, kLasting, 0} << kLasting << 2;
        QTest::newRow("busy on the last try") << std::vector<unsigned long>(allTries, kBusy) << kBusy << allTries;
        std::vector<unsigned long> doneLast(allTries - 1, kDenied);
        doneLast.push_back(0);
        QTest::newRow("done on the last try") << doneLast << 0ul << allTries;
        QTest::newRow("busy for longer than the pauses")
            << std::vector<unsigned long>(allTries + 5, kBusy) << kBusy << allTries;
    }

    // Each pause comes before a further attempt, in the order of the table.
    void retry()
    {
        QFETCH(std::vector<unsigned long>, errors);
        QFETCH(unsigned long, given);
        QFETCH(int, attempts);
        std::size_t next = 0;
        std::vector<std::chrono::milliseconds> paused;
        const unsigned long error = korvex::retryMomentaryRefusals(
            [&] { return next < errors.size() ? errors[next++] : 0ul; },
            [](unsigned long e) { return e == kBusy || e == kDenied; }, korvex::kMomentaryRefusalPauses,
            [&paused](std::chrono::milliseconds pause) { paused.push_back(pause); });
        QCOMPARE(error, given);
        QCOMPARE(static_cast<int>(next), attempts);
        QCOMPARE(static_cast<int>(paused.size()), attempts - 1);
        for (std::size_t i = 0; i < paused.size(); ++i)
            QCOMPARE(paused[i].count(), korvex::kMomentaryRefusalPauses[i].count());
    }
};

QTEST_GUILESS_MAIN(TestRetry)
#include "tst_retry.moc"
