#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The chord sheet engine as QML sees it, under the name ChordSourceUtil. The pages it returns are
// plain data, a page at once:
//   page = { pageHeight, fontSize, rows: [sheetRow, ...] }
// The viewers use the lazy ChordSheet (chord_sheet.h) instead.
class ChordSheetBuilder : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChordSourceUtil)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Lays out the whole sheet at once, every chord transposed by keyShift.
    Q_INVOKABLE static QVariantList generateChordList(const QString &source, qreal pageHeight, int keyShift,
                                                      qreal fontSize);

    Q_INVOKABLE static QString convertKey(const QString &chord, int keyShift);
};
