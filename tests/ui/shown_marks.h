#pragma once
// Where a shown text may break across rows, for the marks that say what was
// left out: a mark must come out whole, on one row.
#include <QString>
#include <QTextBoundaryFinder>

namespace nk::test {

// The shown text without the characters that only keep marks whole on a row.
inline QString withoutJoiners(QString shown) {
    shown.remove(QChar(0x2060));
    shown.remove(QChar(0x200B));
    return shown;
}

// The marks of `shown` ("…（29文字省略）…", "…（3行省略）…") that the toolkit's
// line breaking could cut; 0 when every mark is whole. `marks` counts them.
inline int breakableMarks(const QString& shown, int* marks = nullptr) {
    int breakable = 0, found = 0;
    for (qsizetype from = shown.indexOf(u'…'); from >= 0; from = shown.indexOf(u'…', from + 1)) {
        const qsizetype to = shown.indexOf(QStringLiteral("省"), from);
        const qsizetype end = to < 0 ? -1 : shown.indexOf(u'…', to);
        if (end < 0) break;
        ++found;
        QTextBoundaryFinder rows(QTextBoundaryFinder::Line, shown);
        rows.setPosition(static_cast<int>(from) + 1);
        for (qsizetype at = rows.position(); at > from && at <= end; at = rows.toNextBoundary()) {
            if (rows.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) {
                ++breakable;
                break;
            }
        }
        from = end;
    }
    if (marks) *marks = found;
    return breakable;
}

}  // namespace nk::test
