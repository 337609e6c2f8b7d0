#include "app/app_setup.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>

void setUpApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // "Noto Sans JP" is served by the installed Noto Sans CJK JP.
    QFont::insertSubstitution(QStringLiteral("Noto Sans JP"), QStringLiteral("Noto Sans CJK JP"));
    QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans JP")));

    // The chord slots' font travels with the application under the family name "chords".
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Velmora/fonts/chords.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        QFont::insertSubstitution(QStringLiteral("chords"), families.first());

    // The icons are the Material icon font's ligatures ("music_note", "folder", ...).
    QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Velmora/fonts/MaterialIcons-Regular.ttf"));
}
