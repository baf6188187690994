#include "cells/AsciiSearch.h"
#include "cells/CellMatch.h"

#include <QTest>

#include <random>
#include <string>

// How the find bar tells a cell it looks for from one it passes over.
class CellMatchTest : public QObject {
    Q_OBJECT

private slots:
    void findsIgnoringCaseWhereverTheTextStands();
    void matchesCells_data();
    void matchesCells();
};

namespace {

std::size_t PlainFindIgnoringCase(const std::string& text, const std::string& lower)
{
    for (std::size_t at = 0; at + lower.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < lower.size() && same; ++i) {
            const char c = text[at + i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) == lower[i];
        }
        if (same)
            return at;
    }
    return std::string::npos;
}

}  // namespace

// Bytes that differ from a letter only in the case bit ('@' and '`', 0xC1
// and 0xE1) must not pass for it, and a match may stand across or at the
// very end of the sixteen-byte steps.
void CellMatchTest::findsIgnoringCaseWhereverTheTextStands()
{
    const std::string alphabet = "aAbB@`\xC1\xE1\t";
    const std::string lowerAlphabet = "ab@`\xE1\t";
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 70, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        std::string lower(1 + random() % 4, ' ');
        for (char& c : lower)
            c = lowerAlphabet[random() % lowerAlphabet.size()];
        QCOMPARE(FindIgnoringAsciiCase(text, lower), PlainFindIgnoringCase(text, lower));
    }
}

void CellMatchTest::matchesCells_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeCell");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("matches");

    QTest::newRow("any case inside") << "Temp" << false << false << QByteArray("air tEMPERATURE") << true;
    QTest::newRow("case kept") << "Temp" << true << false << QByteArray("air tEMPERATURE") << false;
    QTest::newRow("whole cell, any case") << "temp" << false << true << QByteArray("TEMP") << true;
    QTest::newRow("whole cell, part only") << "temp" << false << true << QByteArray("TEMPS") << false;
    QTest::newRow("UTF-8 letter, other case") << "Ä" << false << false << QByteArray("\xC3\xA4rger") << true;
    QTest::newRow("Latin-1 byte shown as Ä") << "Ä" << true << false << QByteArray("\xC4rger") << true;
    QTest::newRow("code page euro sign") << "5 €" << true << true << QByteArray("5 \x80") << true;
    QTest::newRow("nothing wanted") << "" << false << false << QByteArray("x") << false;
}

// A line that may hold the cell is never ruled out.
void CellMatchTest::matchesCells()
{
    QFETCH(QString, wanted);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeCell);
    QFETCH(QByteArray, cell);
    QFETCH(bool, matches);
    const TCellMatch match(wanted, matchCase, wholeCell);
    const std::string_view bytes(cell.constData(), static_cast<std::size_t>(cell.size()));
    QCOMPARE(match.Matches(bytes), matches);
    if (matches)
        QVERIFY(match.MayBeIn("1\t" + std::string(bytes) + "\t2"));
}

QTEST_GUILESS_MAIN(CellMatchTest)
#include "tst_cellmatch.moc"
